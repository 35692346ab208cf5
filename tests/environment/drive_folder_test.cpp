// Options > Drive A: Folder... in the running application, with the folder
// requester answered by script.

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/settings.h"
#include "hardware/drive.h"
#include "platform/dialogs.h"

namespace tarvelo {
namespace {

using DriveFolderTest = AppTest;

// No answer is queued for the first requester, so it ends as cancelled; the second one is given a
// folder.
TEST_F(DriveFolderTest, TheRequesterChoosesTheFolderAndCancelKeepsIt) {
  QTemporaryDir chosen;
  ASSERT_TRUE(chosen.isValid());
  post_menu_event(window_main, menu_drive_folder);
  dispatch_waiting();
  ASSERT_EQ(shown_requesters.size(), 1u);
  EXPECT_EQ(shown_requesters[0].kind, requester_folder);
  EXPECT_EQ(shown_requesters[0].title, "Folder used as the Pico's drive A:");
  // Read after the cancelled requester, so the match with its start folder below shows that the
  // cancel changed nothing.
  const QString before = drive_folder;
  EXPECT_TRUE(before.endsWith("/Tarvelo Drive A/")) << before.toStdString();
  EXPECT_EQ(shown_requesters[0].start, before);
  EXPECT_TRUE(QFileInfo(before).isDir());

  // A stale directory makes the return to the root visible. The answer below names a folder that
  // does not exist yet and lacks the closing slash, and the checks expect both to be supplied.
  drive_cwd = QStringLiteral("/old/");
  scripted_requester_answers.push_back(chosen.path() + "/pico");
  post_menu_event(window_main, menu_drive_folder);
  dispatch_waiting();
  EXPECT_EQ(drive_folder, chosen.path() + "/pico/");
  EXPECT_TRUE(QFileInfo(drive_folder).isDir());
  EXPECT_EQ(drive_cwd, "/");
  EXPECT_EQ(status_text, "Drive A: is " + chosen.path() + "/pico/");
  gather_settings_from_globals();
  EXPECT_EQ(settings_record.options.drive_a, drive_folder);
}

}  // namespace
}  // namespace tarvelo
