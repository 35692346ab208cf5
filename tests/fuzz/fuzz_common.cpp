// What every fuzz target shares: the process set-up (an offscreen Qt
// application, a private home folder) and one procedure that puts every
// file's state back to its reset between inputs.

#include "fuzz_common.h"
#include <cstdlib>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/monitor.h"
#include "device_link/serial_link.h"
#include "environment/boards.h"
#include "environment/debugger.h"
#include "environment/main_loop.h"
#include "environment/program_check.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "environment/code_window.h"
#include "environment/watches.h"
#include "hardware/ds18b20.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "hardware/i2c_settings.h"
#include "hardware/pins.h"
#include "hardware/spi.h"
#include "hardware/watchdog.h"
#include "interpreter/block_match.h"
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/interpreter_reset.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/simulated_clock.h"
#include "network/network_reset.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace tarvelo_fuzz {

namespace {
QTemporaryDir* home = nullptr;
QGuiApplication* application = nullptr;
}  // namespace

QString private_folder() { return home ? home->path() : QString(); }

void start_fuzz_process(int* argc, char*** argv) {
  if (application) return;
  // Files written per input (the settings file) go to memory where there is
  // a tmpfs, so no input waits on the disk.
  QString shm = QStringLiteral("/dev/shm");
  home = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
             ? new QTemporaryDir(shm + QStringLiteral("/tarvelo-fuzz-XXXXXX"))
             : new QTemporaryDir();
  if (!home->isValid()) std::abort();
  std::atexit([] { delete home; });
  QDir root(home->path());
  const char* folders[][2] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                              {"XDG_CACHE_HOME", "cache"},   {"XDG_STATE_HOME", "state"},
                              {"XDG_RUNTIME_DIR", "runtime"}};
  qputenv("HOME", home->path().toLocal8Bit());
  for (auto& folder : folders) {
    root.mkpath(QString::fromLatin1(folder[1]));
    QString path = root.filePath(QString::fromLatin1(folder[1]));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(folder[0], path.toLocal8Bit());
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application outlives every input; it is never destroyed.
  application = new QGuiApplication(*argc, *argv);
  reset_all_state();
}

void reset_all_state() {
  using namespace tarvelo;
  reset_whole_interpreter();
  reset_boards();
  reset_program_check();
  reset_status_bar();
  reset_dialogs();
  reset_events();
  reset_main_loop();
  reset_pins();
  reset_ds18b20();
  reset_watchdog();
  default_i2c_devices();
  reset_i2c_buses();
  clear_i2c_bus_log();
  reset_spi_buses();
  reset_network();
  reset_serial_link();
  reset_monitor();
  reset_deploy_log();
  reset_deploy_window();
  scripted_boxes = 1;
  step_mode = 0;
  ide_trace = 0;
  watches_active = 0;
  clock_offset = 0;
  check_mode = 0;
  deploy_check_mode = 0;
  set_editor_text(QString());
  use_virtual_clock(100000);
}

QString bytes_to_text(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace tarvelo_fuzz

// Every target links this file, so the set-up is named here once.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tarvelo_fuzz::start_fuzz_process(argc, argv);
  return 0;
}
