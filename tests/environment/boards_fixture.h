/*
 * Gives board tests a known starting state and the means to build a commands folder, load it and
 * run single statements. A test normally calls use_commands(), which writes the files, points the
 * override at them and loads the list; it then reads the board globals or calls run(). The state
 * lives in globals of the program, so it is reset both before and after each test.
 */
#pragma once
#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/status_bar.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/calls.h"
#include "interpreter/variables.h"
#include "platform/dialogs.h"

namespace tarvelo_test {

// The shipped commands folder of the source tree.
inline QString shipped_commands_folder() {
  // Found from this source file's own path, so the source tree has to be present when the tests
  // run.
  return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../commands"));
}

inline QString fixtures_folder() {
  return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("fixtures"));
}

// Resets every state the board list and the check touch, and gives each
// test a private folder for command files written byte by byte.
struct BoardsFixture : ::testing::Test {
  QTemporaryDir temp;

  void SetUp() override {
    using namespace tarvelo;
    reset_errors();
    reset_scanner();
    reset_program_store();
    reset_executor();
    reset_block_match();
    reset_variables();
    reset_calls();
    reset_boards();
    reset_program_check();
    reset_dialogs();
    // Set after reset_dialogs(), so that the reset cannot undo it.
    scripted_boxes = 1;
    set_editor_text(QString());
    set_status_text(QString());
    run_state = 0;
    ASSERT_TRUE(temp.isValid());
  }
  void TearDown() override {
    using namespace tarvelo;
    reset_boards();
    reset_program_check();
    reset_dialogs();
    reset_errors();
  }

  // Creates the folder if needed and gives its path without a closing slash. Asking twice for the
  // same name gives the same folder.
  QString folder(const QString& name = QStringLiteral("commands")) const {
    QDir(temp.path()).mkpath(name);
    return temp.path() + u'/' + name;
  }
  static void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open ends only this function; the calling test runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
  }
  // Writes the files into a fresh commands folder and reads its board list.
  void use_commands(std::initializer_list<std::pair<const char*, QByteArray>> files) {
    QString dir = folder();
    for (const auto& f : files) write_file(dir + u'/' + QString::fromLatin1(f.first), f.second);
    // The override has to be set before the load, which looks for the folder.
    tarvelo::commands_folder_override = dir;
    tarvelo::load_board_list();
  }
  // Gives -1 for an unknown name; upper and lower case must match.
  static int board_index(const QString& name) { return static_cast<int>(tarvelo::board_names.indexOf(name)); }
  // Gives the error message of one statement, or an empty string if it raised none. Errors are
  // cleared first so that an old one is not reported, and afterwards so that none is left for the
  // next call.
  static QString run(const QString& text) {
    tarvelo::reset_errors();
    tarvelo::execute_statement(text);
    QString message = tarvelo::error_flag ? tarvelo::error_message : QString();
    tarvelo::reset_errors();
    return message;
  }
};

}  // namespace tarvelo_test
