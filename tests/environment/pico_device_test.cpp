// The Pico Device window against the whole application: its buttons and
// the drive list's double-click press through the dispatcher, and the
// lists, the firmware line and the Activity log are read back; a name
// that would break out of its quotes is refused; the reset and the
// firmware update from the window.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/numbers.h"
#include "hardware/drive.h"
#include "hardware/file_transfers.h"
#include "hardware/flash.h"
#include "hardware/pico_device.h"
#include "hardware/pico_device_window.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

// Fixture that gives each test its own drive A:, flash slots and PC folder inside one temporary
// folder, with the window already open on them. Tests change the files directly or through
// press(), then read the lists, labels and log back from the controls.
class PicoDevice : public AppTest {
 protected:
  QTemporaryDir disk;
  QString drive, flash, pc;
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(disk.isValid());
    // The closing slash is needed because the tests append file names directly, as in drive +
    // "keep.txt".
    drive = disk.filePath(QStringLiteral("drive")) + u'/';
    flash = disk.filePath(QStringLiteral("flash")) + u'/';
    pc = disk.filePath(QStringLiteral("pc")) + u'/';
    for (const QString& folder : {drive, flash, pc}) ASSERT_TRUE(QDir().mkpath(folder));
    // The folders are set before the window opens, so its first lists are read from them. That is
    // why the slots start as empty in the first test.
    drive_folder = drive;
    flash_folder = flash;
    ensure_drive_folder();
    library_text.clear();
    show_pico_device_window(1);
    dispatch_waiting();
  }
  void TearDown() override {
    // These settings are global and outlive the fixture. Left alone, they would point the next
    // test at deleted folders, or start a program at its next reset.
    drive_folder.clear();
    flash_folder.clear();
    pc_folder.clear();
    library_text.clear();
    autorun_setting = QStringLiteral("Off");
    AppTest::TearDown();
  }
  // ASSERT_TRUE needs a function that returns void, and a failure leaves this helper only, not the
  // test. The file is closed on return, so its bytes are on disk before a Refresh reads the
  // folder.
  static void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // A button takes the default type; opening a row of the drive list needs control_double_click.
  void press(int control, int type = control_change) {
    post_control_event(window_pico_device, control, type);
    dispatch_waiting();
  }
  // The log's lines without their time stamps.
  static QStringList activity() {
    QStringList lines;
    // Each stamp takes ten characters. Lines no longer than that hold no text and are left out, so
    // last() gives the latest entry even if the log ends with a line break.
    for (const QString& line : control_text(control_activity_log).split(u'\n'))
      if (line.size() > 10) lines << line.mid(10);
    return lines;
  }
  static QStringList rows(int control) {
    QStringList texts;
    for (int row = 0; row < control_item_count(control); ++row) texts << control_item_text(control, row);
    return texts;
  }
  // Compares the first tab-separated column only and selects the row it finds, so calling it also
  // prepares the next press. When no row matches, the selection stays as it was.
  static bool row_named(const QString& name) {
    for (int row = 0; row < control_item_count(control_drive_list); ++row)
      if (control_item_text(control_drive_list, row).section(u'\t', 0, 0) == name) {
        set_control_selection(control_drive_list, row);
        return true;
      }
    return false;
  }
};

TEST_F(PicoDevice, TheSlotButtonsTypeTheirCommandsAndTheListFollows) {
  EXPECT_EQ(control_text(control_firmware_line), QStringLiteral("PicoMite MMBasic V7.00.00     OPTION AUTORUN Off"));
  EXPECT_EQ(rows(control_flash_slot_list),
            QStringList({QStringLiteral("1\t(empty)"), QStringLiteral("2\t(empty)"), QStringLiteral("3\t(empty)")}));
  set_editor_text(QStringLiteral("PRINT \"first\"\nPRINT 2\n"));

  // No row is selected yet, so the press must only report that and write no file.
  press(control_flash_save);
  EXPECT_EQ(status_text, QStringLiteral("Click a flash slot in the list first"));
  EXPECT_FALSE(QFile::exists(flash + QStringLiteral("slot2.bas")));

  // Rows count from 0 and slots from 1, so row 1 is slot 2.
  set_control_selection(control_flash_slot_list, 1);
  press(control_flash_save);
  ASSERT_TRUE(QFile::exists(flash + QStringLiteral("slot2.bas")));
  // The program is stored with CR LF line ends: 13 + 2 for the first line and 7 + 2 for the second
  // make 24 bytes.
  EXPECT_EQ(activity().last(), QStringLiteral("FLASH SAVE 2 (24 bytes)"));
  EXPECT_TRUE(rows(control_flash_slot_list)[1].startsWith(QStringLiteral("2\tPRINT \"first\"\t24\t")));
  // The list was filled again after the save but kept its selection, so the presses that follow
  // still act on slot 2.
  EXPECT_EQ(control_selection(control_flash_slot_list), 1);

  // A slot that holds a program asks before it is overwritten or erased.
  scripted_answers = {answer_no};
  press(control_flash_save);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Flash slot 2 already holds a program. Overwrite it?"));
  // After No the last entry is still the first save. A Yes is logged as FLASH OVERWRITE, so the
  // two outcomes can't be confused.
  EXPECT_EQ(activity().last(), QStringLiteral("FLASH SAVE 2 (24 bytes)"));
  scripted_answers = {answer_yes};
  press(control_flash_save);
  EXPECT_EQ(activity().last(), QStringLiteral("FLASH OVERWRITE 2 (24 bytes)"));

  scripted_answers = {answer_no};
  press(control_flash_erase);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Erase flash slot 2?"));
  EXPECT_TRUE(QFile::exists(flash + QStringLiteral("slot2.bas")));
  scripted_answers = {answer_yes};
  press(control_flash_erase);
  EXPECT_FALSE(QFile::exists(flash + QStringLiteral("slot2.bas")));
  EXPECT_EQ(rows(control_flash_slot_list)[1], QStringLiteral("2\t(empty)"));
  EXPECT_EQ(activity().last(), QStringLiteral("FLASH ERASE 2"));
  // The buttons went through the command box.
  EXPECT_TRUE(console_text_with_pending().contains(QStringLiteral("> FLASH ERASE 2")));
}

TEST_F(PicoDevice, TheLibraryTakesTheThirdRowAndIsDeletedOnlyOnYes) {
  // Slot 3 gets a program of its own under the library. The list shows the library in that row
  // while there is one, and this program again once it is deleted.
  write(flash + QStringLiteral("slot3.bas"), "PRINT 3\r\n");
  library_text = QStringLiteral("SUB A\n  PRINT 1\nEND SUB\n");
  ASSERT_TRUE(save_library());
  press(control_drive_refresh);
  const QString third = rows(control_flash_slot_list)[2];
  // The size counts CR LF line ends: 5 + 2, 9 + 2 and 7 + 2 make 27 bytes.
  EXPECT_TRUE(third.startsWith(QStringLiteral("3\t(the library)\t27\t"))) << third.toStdString();
  EXPECT_EQ(third.section(u'\t', 3).size(), 16);
  EXPECT_EQ(control_text(control_library_line), QStringLiteral("Library: 3 lines, run before every program"));

  scripted_answers = {answer_no};
  press(control_library_delete);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Delete the library?"));
  EXPECT_FALSE(library_text.isEmpty());
  scripted_answers = {answer_yes};
  press(control_library_delete);
  EXPECT_TRUE(library_text.isEmpty());
  EXPECT_EQ(control_text(control_library_line), QStringLiteral("Library: empty"));
  // Deleting the library left slot3.bas alone: "PRINT 3" and its CR LF are the 9 bytes shown.
  EXPECT_TRUE(rows(control_flash_slot_list)[2].startsWith(QStringLiteral("3\tPRINT 3\t9\t")));
}

TEST_F(PicoDevice, TheDriveListOpensFoldersAndRefusesANameThatWouldBreakItsQuotes) {
  ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("sub")));
  write(drive + QStringLiteral("sub/inner.bas"), "PRINT 1\r\n");
  // Put between quotes after KILL, this name would read KILL "evil":KILL "keep.txt", which is two
  // commands, the second deleting keep.txt. That file is there to show that it survives.
  write(drive + QStringLiteral("evil\":KILL \"keep.txt"), "x");
  write(drive + QStringLiteral("keep.txt"), "kept");
  press(control_drive_refresh);
  EXPECT_TRUE(control_text(control_drive_line).startsWith(QStringLiteral("Drive A:/     (")));

  // A double-click with no row selected is answered in the status line and opens nothing.
  press(control_drive_list, control_double_click);
  EXPECT_EQ(status_text, QStringLiteral("Click a file in the drive A: list first"));

  ASSERT_TRUE(row_named(QStringLiteral("sub")));
  const QString sub_row = rows(control_drive_list)[control_selection(control_drive_list)];
  EXPECT_TRUE(sub_row.startsWith(QStringLiteral("sub\t<DIR>\t20"))) << sub_row.toStdString();
  press(control_drive_list, control_double_click);
  EXPECT_EQ(drive_cwd, QStringLiteral("/sub/"));
  ASSERT_EQ(rows(control_drive_list).size(), 2);
  // Inside a folder the first row leads back up. It has no third column, so it can be compared
  // whole.
  EXPECT_EQ(rows(control_drive_list)[0], QStringLiteral("..\t<DIR>"));
  EXPECT_TRUE(rows(control_drive_list)[1].startsWith(QStringLiteral("inner.bas\t9\t")));
  ASSERT_TRUE(row_named(QStringLiteral("..")));
  press(control_drive_list, control_double_click);
  EXPECT_EQ(drive_cwd, QStringLiteral("/"));

  // The name would end the quotes and run KILL: refused before any command.
  ASSERT_TRUE(row_named(QStringLiteral("evil\":KILL \"keep.txt")));
  // Neither press may ask anything: the refusal comes before the question Delete would put, and
  // shows in the status line alone.
  const size_t boxes = shown_boxes.size();
  press(control_drive_delete);
  press(control_drive_list, control_double_click);
  EXPECT_EQ(shown_boxes.size(), boxes);
  EXPECT_TRUE(status_text.contains(QStringLiteral("double quote"))) << status_text.toStdString();
  EXPECT_TRUE(QFile::exists(drive + QStringLiteral("keep.txt")));
  // Commands from the buttons appear in the console, so a text without KILL shows that none was
  // typed.
  EXPECT_FALSE(console_text_with_pending().contains(QStringLiteral("KILL")));

  // A program cannot be loaded over a running one.
  start_program(endless_loop);
  ASSERT_NE(run_state, 0);
  // Folders can still be opened while a program runs; only loading inner.bas is refused, and the
  // program keeps running.
  ASSERT_TRUE(row_named(QStringLiteral("sub")));
  press(control_drive_list, control_double_click);
  ASSERT_TRUE(row_named(QStringLiteral("inner.bas")));
  press(control_drive_list, control_double_click);
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before loading another one"));
  EXPECT_NE(run_state, 0);
}

TEST_F(PicoDevice, DeletingAFileAsksAndOpenFolderNamesTheCurrentFolder) {
  write(drive + QStringLiteral("old.txt"), "x");
  press(control_drive_refresh);
  ASSERT_TRUE(row_named(QStringLiteral("old.txt")));
  scripted_answers = {answer_no};
  press(control_drive_delete);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Delete old.txt from drive A:?"));
  EXPECT_TRUE(QFile::exists(drive + QStringLiteral("old.txt")));
  // Selects the row again, so the second press doesn't depend on the selection having outlasted
  // the No.
  ASSERT_TRUE(row_named(QStringLiteral("old.txt")));
  scripted_answers = {answer_yes};
  press(control_drive_delete);
  EXPECT_FALSE(QFile::exists(drive + QStringLiteral("old.txt")));
  EXPECT_FALSE(row_named(QStringLiteral("old.txt")));

  // Static, so that the lambda below can set it without capturing anything.
  static QString opened;
  // Records the folder instead of opening it on the desktop. It is removed right after the press
  // so that later tests don't call it.
  folder_opener = [](const QString& folder) { opened = folder; };
  press(control_drive_open_folder);
  folder_opener = nullptr;
  // absolutePath() leaves off a closing slash, so the two compare equal with or without one.
  EXPECT_EQ(QDir(opened).absolutePath(), QDir(drive).absolutePath());
}

TEST_F(PicoDevice, BootselTakesAUf2FileAndTheResetStartsTheAutorunProgram) {
  // A UF2 file is made of blocks of 512 bytes. Setting the first four bytes is enough for this one
  // to be accepted, and the short file differs from it only by its missing last byte.
  QByteArray block(512, '\0');
  block[0] = 0x55, block[1] = 0x46, block[2] = 0x32, block[3] = 0x0A;
  write(pc + QStringLiteral("short.uf2"), block.left(511));
  write(pc + QStringLiteral("fw.uf2"), block);
  write(flash + QStringLiteral("slot1.bas"), "PRINT 1\r\n");

  // One button serves both steps: the first press enters BOOTSEL mode, and in that mode the next
  // ones ask for the file to copy.
  press(control_firmware_update);
  EXPECT_EQ(bootsel_mode, 1);
  EXPECT_EQ(control_text(control_firmware_line), QStringLiteral("BOOTSEL mode: the RPI-RP2 drive waits for a .uf2 file"));
  EXPECT_EQ(control_text(control_firmware_update), QStringLiteral("Copy UF2 File..."));
  EXPECT_EQ(activity().last(), QStringLiteral("UPDATE FIRMWARE: BOOTSEL mode, the RPI-RP2 drive waits for a .uf2 file"));
  set_control_selection(control_flash_slot_list, 0);
  // Slot 1 holds a program, so it is the mode that stops the run, not an empty slot.
  press(control_flash_run);
  EXPECT_EQ(run_state, 0);
  EXPECT_TRUE(status_text.startsWith(QStringLiteral("The Pico is in BOOTSEL mode")));

  scripted_requester_answers = {pc + QStringLiteral("short.uf2")};
  press(control_firmware_update);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("short.uf2 is not a UF2 firmware file."));
  // A refused file leaves the mode on, so another file can be chosen straight away.
  EXPECT_EQ(bootsel_mode, 1);

  scripted_requester_answers = {pc + QStringLiteral("fw.uf2")};
  // The No is ready for a question put during the update; slot1.bas must still exist afterwards.
  scripted_answers = {answer_no};
  press(control_firmware_update);
  EXPECT_EQ(bootsel_mode, 0);
  // The part in brackets comes from the file's name: fw.uf2 gives (fw).
  EXPECT_EQ(firmware_banner, QStringLiteral("PicoMite MMBasic V7.00.00 (fw)"));
  // The PC folder follows the file that was chosen.
  EXPECT_EQ(QDir(pc_folder).absolutePath(), QDir(pc).absolutePath());
  EXPECT_TRUE(QFile::exists(flash + QStringLiteral("slot1.bas")));
  QStringList log = activity();
  // Guards the index below: with fewer than two entries, size() - 2 would be negative.
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[log.size() - 2], QStringLiteral("Firmware fw.uf2 copied to the RPI-RP2 drive"));
  EXPECT_EQ(log.last(), QStringLiteral("Reset (Power On)"));
  EXPECT_EQ(control_text(control_firmware_update), QStringLiteral("Update Firmware (BOOTSEL)"));
  // The whole console is compared, so the reset must have cleared it before printing the banner.
  EXPECT_EQ(console_text_with_pending(), QStringLiteral("PicoMite MMBasic V7.00.00 (fw)  (simulated by Tarvelo)\n"));

  // Reset with OPTION AUTORUN ON runs the code window's program.
  autorun_setting = QStringLiteral("On");
  // This text differs from slot 1's PRINT 1, so the output tells which of the two programs the
  // reset started.
  set_editor_text(QStringLiteral("PRINT \"booted \"; MM.INFO(BOOT)\n"));
  press(control_pico_reset);
  EXPECT_EQ(control_text(control_firmware_line),
            QStringLiteral("PicoMite MMBasic V7.00.00 (fw)     OPTION AUTORUN On"));
  ASSERT_TRUE(run_passes_until([] { return console_text_with_pending().contains(QStringLiteral("booted")); }));
  // The first wait ends once the word is printed; this one lets the program finish, so that its
  // whole output is compared.
  run_passes_until([] { return run_state == 0; });
  // No banner stands before the program's own output when the reset starts it.
  EXPECT_EQ(console_text_with_pending(), QStringLiteral("booted Power On\n"));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"booted \"; MM.INFO(BOOT)\n"));
}

}  // namespace
}  // namespace tarvelo
