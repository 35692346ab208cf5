#pragma once
// Every desktop test runs offscreen with HOME and the XDG folders in a
// private temporary folder, set before Qt first reads QStandardPaths.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace tarvelo {

inline QString test_home_folder() {
  static QTemporaryDir* home = [] {
    auto* dir = new QTemporaryDir;
    QString root = dir->path();
    const char* folders[][2] = {{"HOME", ""},
                                {"XDG_CONFIG_HOME", "/.config"},
                                {"XDG_DATA_HOME", "/.local/share"},
                                {"XDG_CACHE_HOME", "/.cache"},
                                {"XDG_RUNTIME_DIR", "/runtime"}};
    for (auto& folder : folders) {
      QString path = root + QLatin1String(folder[1]);
      QDir().mkpath(path);
      qputenv(folder[0], path.toLocal8Bit());
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The screen ctest gives them (tests/offscreen_screen.json).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TEST_OFFSCREEN_CONFIG);
    return dir;
  }();
  return home->path();
}

inline void start_test_desktop() {
  test_home_folder();
  start_desktop(0, nullptr);
}

// A clean desktop and event queue; every box and requester is scripted.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_desktop();
    reset_desktop();
    reset_events();
    reset_dialogs();
    scripted_boxes = 1;
  }
  void TearDown() override {
    reset_desktop();
    reset_events();
    reset_dialogs();
  }
  // Takes the events Qt has delivered so far.
  std::vector<EventRecord> delivered_events() {
    std::vector<EventRecord> events;
    EventRecord event;
    while (wait_event(0, event)) events.push_back(event);
    return events;
  }
};

}  // namespace tarvelo
