#pragma once
// A pretend Pico on the master side of a pseudo-terminal: the product opens
// the slave by its path, the test keeps its own slave descriptor (to see
// when a reply is readable) and never reopens the path. The board is
// stepped from the product's own event pumps through a socket notifier, so
// everything happens in the test's thread, in order, on the virtual clock.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <deque>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/serial_link.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/desktop_fixture.h"
#include "platform/events.h"
#include "platform/serial.h"

namespace tarvelo {

// What the board does with one XMODEM packet (or EOT).
enum BlockReply { reply_ack, reply_nak, reply_can, reply_silent, reply_text, reply_noise_ack, reply_cancel_button };

struct FakeBoard {
  enum Mode { at_prompt, running, in_xmodem, in_autosave, dead };

  int master = -1;
  int slave = -1;
  QString path;
  QSocketNotifier* notifier = nullptr;

  Mode mode = at_prompt;
  QByteArray typed;         // the line being typed at the prompt or in AUTOSAVE
  QByteArray heard;         // every byte the product wrote
  QByteArray device = "PicoMite";
  QByteArray version = "6.00.02";
  QByteArray program;       // what the board keeps, CR LF line ends
  QByteArray prompt = "> ";

  // XMODEM: what follows the echo of XMODEM RECEIVE, and the replies to
  // the packets in order (then ACK). EOT replies likewise.
  QByteArray xmodem_start = "C";
  bool xmodem_crc = true;
  std::deque<BlockReply> block_replies;
  std::deque<BlockReply> eot_replies;
  QByteArray text_reply = "\r\nError: out of memory\r\n> ";
  QByteArray xmodem_buffer;
  QByteArray xmodem_data;
  int packets = 0;          // packets the board read, resends among them
  int good_packets = 0;
  int can_bytes = 0;
  int next_block = 1;
  std::vector<int> block_numbers;  // of every whole packet
  std::vector<int> complements;

  // AUTOSAVE: refused with an error, an error line sent after line N.
  bool refuse_autosave = false;
  int autosave_error_after = 0;
  int cancel_after_line = 0;
  std::vector<QByteArray> autosave_lines;
  int autosave_ctrl_c = 0;
  int ctrl_c = 0;
  bool hang_up_on_line = false;
  // The Cancel button is pressed as the board takes this line at its prompt.
  QByteArray cancel_on_line;
  // What LIST ALL lists instead of the program, when not empty.
  QByteArray listing_override;
  // The product runs in another process (tarvelo-run): it reads the slave
  // side itself, so a send does not wait to see its bytes arrive there.
  bool other_process = false;

  // Pacing as a real line would (bench/xmodem_bench): a packet is whole only
  // when its bytes had time to cross, and the ACK takes its own byte's time.
  double pace_ns_per_byte = 0;
  QElapsedTimer real_clock;
  int64_t line_free_ns = 0;
  int64_t packet_start_ns = 0;
  int64_t first_packet_ns = -1;
  int64_t last_ack_ns = -1;

  void open_pair() {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
    path = QString::fromLocal8Bit(ttyname(slave));
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { step(); });
  }

  void close_pair() {
    delete notifier;
    notifier = nullptr;
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    master = slave = -1;
  }

  // The line hangs up: the product's next read fails.
  void hang_up() {
    notifier->setEnabled(false);
    close(master);
    master = -1;
  }

  // Reads what the product wrote last, after its job returned and no
  // longer pumps events.
  void drain() {
    pollfd fd = {master, POLLIN, 0};
    while (master >= 0 && poll(&fd, 1, 200) > 0) step();
  }

  int readable_on_slave() {
    int n = 0;
    ioctl(slave, FIONREAD, &n);
    return n;
  }

  // Writes to the product and waits (on the real clock, generously) until
  // the bytes can be read on the slave side.
  void send(const QByteArray& bytes) {
    if (bytes.isEmpty() || master < 0) return;
    if (other_process) {
      // The product reads as it likes: a long reply goes as the pty takes it.
      qsizetype sent = 0;
      QElapsedTimer clock;
      clock.start();
      while (sent < bytes.size() && clock.elapsed() < 30000) {
        const ssize_t n = write(master, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n > 0) sent += n;
        pollfd fd = {master, POLLOUT, 0};
        if (sent < bytes.size()) poll(&fd, 1, 5);
      }
      ASSERT_EQ(sent, bytes.size());
      return;
    }
    const int before = readable_on_slave();
    ASSERT_EQ(write(master, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    QElapsedTimer clock;
    clock.start();
    while (readable_on_slave() < before + bytes.size() && clock.elapsed() < 5000) {
      pollfd fd = {slave, POLLIN, 0};
      poll(&fd, 1, 1);
    }
  }

  void step() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) take(static_cast<unsigned char>(buffer[i]));
    }
  }

  void take(unsigned char byte) {
    heard.append(static_cast<char>(byte));
    if (master < 0) return;
    switch (mode) {
      case dead: return;
      case running:
        if (byte == 3) {
          ++ctrl_c;
          mode = at_prompt;
          send("\r\n" + prompt);
        } else {
          send("busy\r\n");
        }
        return;
      case in_xmodem: take_xmodem(byte); return;
      case in_autosave: take_autosave(byte); return;
      case at_prompt: take_typed(byte); return;
    }
  }

  void take_typed(unsigned char byte) {
    if (byte == 3) {
      ++ctrl_c;
      typed.clear();
      send("\r\n" + prompt);
      return;
    }
    if (byte != '\r') {
      if (byte >= 32) {
        typed.append(static_cast<char>(byte));
        send(QByteArray(1, static_cast<char>(byte)));
      }
      return;
    }
    const QByteArray line = typed;
    typed.clear();
    if (hang_up_on_line) {
      hang_up();
      return;
    }
    send("\r\n");
    if (!cancel_on_line.isEmpty() && line == cancel_on_line)
      post_control_event(window_deploy, control_deploy_cancel, control_change);
    if (line.isEmpty()) send(prompt);
    else if (line == "PRINT MM.DEVICE$") send(device + "\r\n" + prompt);
    else if (line == "PRINT MM.VER") send(version + "\r\n" + prompt);
    else if (line == "RUN") mode = running;
    else if (line == "LIST ALL") send((listing_override.isEmpty() ? program : listing_override) + prompt);
    else if (line == "XMODEM RECEIVE") start_xmodem();
    else if (line == "AUTOSAVE") start_autosave();
    else send("Error : Unknown command\r\n" + prompt);
  }

  void start_xmodem() {
    mode = in_xmodem;
    xmodem_buffer.clear();
    xmodem_data.clear();
    next_block = 1;
    send(xmodem_start);
    // A reply of text means the board never entered XMODEM.
    if (xmodem_start.contains('>')) mode = at_prompt;
  }

  void reply(BlockReply r) {
    switch (r) {
      case reply_ack: send(QByteArray(1, 0x06)); break;
      case reply_nak: send(QByteArray(1, 0x15)); break;
      case reply_can: send(QByteArray(2, 0x18)); mode = at_prompt; break;
      case reply_silent: break;
      case reply_text: send(text_reply); mode = at_prompt; break;
      case reply_noise_ack: send(QByteArray("\x00\xff\x80\x11", 4) + QByteArray(1, 0x06)); break;
      case reply_cancel_button: post_control_event(window_deploy, control_deploy_cancel, control_change); break;
    }
  }

  static BlockReply next_reply(std::deque<BlockReply>& replies) {
    if (replies.empty()) return reply_ack;
    BlockReply r = replies.front();
    replies.pop_front();
    return r;
  }

  static uint16_t crc16(const QByteArray& bytes) {
    uint16_t crc = 0;
    for (char c : bytes) {
      crc ^= static_cast<uint16_t>(static_cast<unsigned char>(c) << 8);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
  }

  void take_xmodem(unsigned char byte) {
    if (xmodem_buffer.isEmpty()) {
      if (byte == 0x18) {
        ++can_bytes;
        return;
      }
      if (byte == 0x04) {
        BlockReply r = next_reply(eot_replies);
        reply(r);
        if (r == reply_ack) {
          while (xmodem_data.endsWith('\x1a')) xmodem_data.chop(1);
          program = xmodem_data;
          mode = at_prompt;
          send("\r\n" + prompt);
        }
        return;
      }
      if (byte != 0x01) return;  // noise between packets
      if (pace_ns_per_byte > 0) {
        packet_start_ns = real_clock.nsecsElapsed();
        if (first_packet_ns < 0) first_packet_ns = packet_start_ns;
      }
    }
    xmodem_buffer.append(static_cast<char>(byte));
    const int size = xmodem_crc ? 133 : 132;
    if (xmodem_buffer.size() < size) return;
    const QByteArray packet = xmodem_buffer;
    xmodem_buffer.clear();
    ++packets;
    const int number = static_cast<unsigned char>(packet[1]);
    block_numbers.push_back(number);
    complements.push_back(static_cast<unsigned char>(packet[2]));
    const QByteArray data = packet.mid(3, 128);
    bool good = static_cast<unsigned char>(packet[2]) == 255 - number;
    if (xmodem_crc) {
      const uint16_t crc = crc16(data);
      good = good && static_cast<unsigned char>(packet[131]) == (crc >> 8) &&
             static_cast<unsigned char>(packet[132]) == (crc & 0xFF);
    } else {
      unsigned sum = 0;
      for (char c : data) sum += static_cast<unsigned char>(c);
      good = good && static_cast<unsigned char>(packet[131]) == (sum & 0xFF);
    }
    BlockReply r = next_reply(block_replies);
    if (r == reply_ack && !good) r = reply_nak;
    if (pace_ns_per_byte > 0) {
      line_free_ns = std::max(line_free_ns, packet_start_ns) + static_cast<int64_t>((size + 1) * pace_ns_per_byte);
      while (real_clock.nsecsElapsed() < line_free_ns) {
      }
      last_ack_ns = line_free_ns;
    }
    if ((r == reply_ack || r == reply_noise_ack) && good) {
      ++good_packets;
      if (number == (next_block & 0xFF)) {
        xmodem_data += data;
        ++next_block;
      }
    }
    reply(r);
  }

  void start_autosave() {
    if (refuse_autosave) {
      send("Error : Not allowed in a program\r\n" + prompt);
      return;
    }
    mode = in_autosave;
    autosave_lines.clear();
  }

  void take_autosave(unsigned char byte) {
    if (byte == 3) {
      ++autosave_ctrl_c;
      ++ctrl_c;
      mode = at_prompt;
      typed.clear();
      send("\r\n" + prompt);
      return;
    }
    if (byte == 26) {
      QByteArray saved;
      for (const QByteArray& line : autosave_lines) saved += line + "\r\n";
      program = saved;
      mode = at_prompt;
      send("\r\n" + prompt);
      return;
    }
    if (byte == '\r') {
      autosave_lines.push_back(typed);
      typed.clear();
      send("\r\n");
      const int count = static_cast<int>(autosave_lines.size());
      if (autosave_error_after && count == autosave_error_after) send("ERROR: Line is too long\r\n");
      if (cancel_after_line && count == cancel_after_line)
        post_control_event(window_deploy, control_deploy_cancel, control_change);
      return;
    }
    typed.append(static_cast<char>(byte));
    send(QByteArray(1, static_cast<char>(byte)));
  }
};

// The deploy log's texts without their time stamps.
inline QStringList deploy_log_texts() {
  QStringList texts;
  for (const QString& line : deploy_log_text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    texts.append(line.mid(11));
  return texts;
}

// Window 18 with its controls, as the start-up makes it.
inline void make_deploy_window() {
  if (window_exists(window_deploy)) destroy_window(window_deploy);
  create_window(window_deploy, QStringLiteral("Tarvelo - Check and Deploy to Pico"), 600, 600, 0, -1);
  create_deploy_window();
}

// Every link test: the desktop offscreen, the virtual clock, a fresh log
// and the board's port opened as a job opens it.
class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_desktop();
    reset_events();
    reset_serial_link();
    reset_deploy_log();
    reset_deploy_window();
    make_deploy_window();
    use_virtual_clock(0);
    settings_record.options.deploy_line_delay = 15;
    board.open_pair();
    start_deploy_log();
    SerialError error = serial_failed;
    ASSERT_TRUE(open_pico_port(board.path, error)) << serial_error_text(error).toStdString();
  }
  void TearDown() override {
    reset_serial_link();
    reset_serial_ports();
    board.close_pair();
    destroy_window(window_deploy);
    use_real_clock();
    reset_events();
  }
  QStringList log_texts() const { return deploy_log_texts(); }
  bool logged(const QString& text) const { return log_texts().contains(text); }
  std::string log() const { return deploy_log_text.toStdString(); }
  FakeBoard board;
};

}  // namespace tarvelo
