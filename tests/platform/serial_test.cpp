// The serial handle API against a pseudo-terminal pair: the test holds the
// master side as the "board", the API opens the slave by its path.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <QElapsedTimer>
#include "platform/desktop_fixture.h"
#include "platform/serial.h"

namespace tarvelo {
namespace {

class SerialTest : public ::testing::Test {
 protected:
  // The slave cannot be opened until grantpt and unlockpt have run on the master, so its path is
  // taken last. O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
  void SetUp() override {
    start_test_desktop();
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    slave_path = QString::fromLocal8Bit(ptsname(master));
  }
  // Ports are closed while the master still exists. This also runs when SetUp stopped early, so
  // the master may still be -1.
  void TearDown() override {
    reset_serial_ports();
    if (master >= 0) close(master);
  }
  // What the board side received within a second.
  QByteArray board_reads(int wanted) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < wanted && clock.elapsed() < 1000) {
      pollfd fd = {master, POLLIN, 0};
      // Waiting at most 50 ms for data keeps the read from blocking and lets the loop look at its
      // one-second limit again.
      if (poll(&fd, 1, 50) <= 0) continue;
      char buffer[256];
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<int>(n));
    }
    return got;
  }
  // What the API read within a second, never waiting in a read.
  QByteArray port_reads(int handle, int wanted) {
    QByteArray got, part;
    // Starts as a failure, so the first serial_ok seen must have been set by the read itself.
    SerialError error = serial_failed;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < wanted && clock.elapsed() < 1000) {
      EXPECT_TRUE(read_serial_port(handle, part, error));
      EXPECT_EQ(error, serial_ok);
      got += part;
      // A read returns at once even when nothing is waiting, so without this pause the loop would
      // spin at full speed.
      usleep(5000);
    }
    return got;
  }
  int master = -1;
  QString slave_path;
};

TEST_F(SerialTest, BytesGoBothWaysAtEightNOne) {
  SerialError error = serial_failed;
  // A handle is above 0; 0 means the port did not open, and error then holds the reason.
  int handle = open_serial_port(slave_path, 115200, error);
  ASSERT_GT(handle, 0) << serial_error_text(error).toStdString();
  EXPECT_EQ(error, serial_ok);
  EXPECT_TRUE(serial_port_open(handle));

  // The line as the port set it: 115200 baud, 8N1, no handshake.
  int line = open(slave_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
  // Line settings belong to the terminal and not to one descriptor, so a second opening of the
  // slave shows what the API has set.
  ASSERT_GE(line, 0);
  termios settings{};
  ASSERT_EQ(tcgetattr(line, &settings), 0);
  close(line);
  EXPECT_EQ(cfgetospeed(&settings), speed_t{B115200});
  // CSIZE is a mask over the data-size bits, so they are compared as a group with CS8.
  EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t{0});
  EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), tcflag_t{0});
  // A read with nothing waiting gives nothing at once.
  QByteArray nothing;
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(read_serial_port(handle, nothing, error));
  EXPECT_TRUE(nothing.isEmpty());
  EXPECT_LT(clock.elapsed(), 500);

  const QByteArray sent("PRINT 1\r\n");
  EXPECT_TRUE(write_serial_port(handle, sent, error));
  // The flush gives the written bytes up to 1000 ms to leave before the board side looks for them.
  EXPECT_TRUE(flush_serial_port(handle, 1000, error));
  EXPECT_EQ(board_reads(sent.size()), sent);

  const QByteArray answer("1\r\n> ");
  ASSERT_EQ(write(master, answer.constData(), static_cast<size_t>(answer.size())), answer.size());
  EXPECT_EQ(port_reads(handle, answer.size()), answer);

  close_serial_port(handle);
  EXPECT_FALSE(serial_port_open(handle));
}

TEST_F(SerialTest, FailuresSayWhatWentWrong) {
  SerialError error = serial_ok;
  // The last three rows use a port that exists, so only the speed can be at fault: zero, negative,
  // and one above the highest.
  struct Row {
    QString name;
    int baud;
    SerialError expected;
  } rows[] = {
      {QStringLiteral("/dev/tarvelo-no-such-port"), 115200, serial_no_such_port},
      {QString(), 115200, serial_no_such_port},
      {slave_path, 0, serial_bad_setting},
      {slave_path, -9600, serial_bad_setting},
      {slave_path, serial_highest_baud + 1, serial_bad_setting},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(open_serial_port(row.name, row.baud, error), 0) << row.name.toStdString() << " " << row.baud;
    EXPECT_EQ(error, row.expected) << row.name.toStdString() << " " << row.baud;
    EXPECT_FALSE(serial_error_text(error).isEmpty());
  }
  // A handle that is not (or no longer) open.
  QByteArray out;
  EXPECT_FALSE(read_serial_port(7, out, error));
  EXPECT_EQ(error, serial_not_open);
  EXPECT_FALSE(write_serial_port(7, "x", error));
  EXPECT_EQ(error, serial_not_open);
  EXPECT_FALSE(flush_serial_port(7, 10, error));
  EXPECT_EQ(error, serial_not_open);
  // Closing a handle that is not open must simply do nothing; the call has no result to check.
  close_serial_port(7);
}

TEST_F(SerialTest, EveryPortListedHasAName) {
  // An empty list passes too, since the machine may have no serial ports.
  for (const SerialPortEntry& port : list_serial_ports()) EXPECT_FALSE(port.name.isEmpty());
}

}  // namespace
}  // namespace tarvelo
