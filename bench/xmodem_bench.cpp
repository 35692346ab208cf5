// The XMODEM sending's share of a 115200 8N1 line: the fake board of the
// link tests paces itself as the line would (86.8 us a byte, the ACK's
// byte too), and the bytes of the packets over the time from the first
// packet to the last block's ACK, on the real clock, are set against the
// line's 11,520 bytes a second. Prints one row of bench/RESULTS.md's serial
// table:  xmodem-bench [RUNS] [PROGRAM-BYTES]
#include <algorithm>
#include <cstdio>
#include <vector>
#include "device_link/fake_board.h"
#include "device_link/xmodem.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  const int runs = argc > 1 ? std::clamp(atoi(argv[1]), 1, 20) : 3;
  const int program_bytes = argc > 2 ? std::clamp(atoi(argv[2]), 128, 1 << 20) : 16384;
  start_test_desktop();
  use_real_clock();
  QString program;
  for (int line = 1; program.size() < program_bytes; ++line)
    program += QStringLiteral("PRINT \"line %1 of the benchmark's program\"\n").arg(line, 5);
  program.chop(1);
  const QByteArray data = xmodem_program_data(program);
  const qsizetype blocks = xmodem_block_count(data);
  std::vector<double> shares, ms;
  for (int run = 0; run < runs; ++run) {
    reset_events();
    reset_serial_link();
    reset_deploy_log();
    FakeBoard board;
    board.open_pair();
    board.pace_ns_per_byte = 1e9 / 11520.0;
    board.real_clock.start();
    start_deploy_log();
    SerialError error = serial_failed;
    if (!open_pico_port(board.path, error)) {
      std::fprintf(stderr, "xmodem-bench: %s\n", serial_error_text(error).toLocal8Bit().constData());
      return 1;
    }
    const bool sent = xmodem_send_program(program);
    reset_serial_link();
    board.close_pair();
    if (!sent || board.first_packet_ns < 0) {
      std::fprintf(stderr, "xmodem-bench: the transfer failed\n%s", deploy_log_text.toLocal8Bit().constData());
      return 1;
    }
    const double seconds = static_cast<double>(board.last_ack_ns - board.first_packet_ns) / 1e9;
    const double bytes = static_cast<double>(board.packets) * 133;
    shares.push_back(100.0 * bytes / seconds / 11520.0);
    ms.push_back(seconds * 1000.0);
  }
  std::sort(shares.begin(), shares.end());
  std::sort(ms.begin(), ms.end());
  std::printf("| xmodem | %lld bytes, %lld blocks (CRC) | %.0f | %.0f | %.1f %% |\n",
              static_cast<long long>(data.size()), static_cast<long long>(blocks), ms[ms.size() / 2],
              blocks * 133 / (ms[ms.size() / 2] / 1000.0), shares[shares.size() / 2]);
  return 0;
}
