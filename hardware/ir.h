#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <QString>
#include <QStringList>

namespace tarvelo {

// The receiver: listening after IR dev, key, int on the lowest GP set with
// SETPIN pin, IR (-1 none yet). The variable names, the routine and the
// last code received live in interpreter/interrupts.h beside the other
// interrupt sources.
extern int ir_listening;
extern int ir_receiver_pin;
// "IR SEND is heard by the receiver (loop back)" ticked; on at start.
extern int ir_loop_back;

// The IR Remote window's state: the "Device code sent:" field ("0" at
// start), the status line and the log (its last ir_log_limit lines).
extern QString ir_device_code_text;
extern QString ir_status_text;
constexpr int ir_log_limit = 200;
struct IrLogLine {
  QString stamp;  // "hh:mm:ss", the PC's local time
  QString text;
};
extern std::deque<IrLogLine> ir_log_lines;
// Lines ever logged, so the window adds only the ones it has not shown.
extern int64_t ir_logged_total;

// The remote's 21 buttons in their order.
constexpr int ir_key_count = 21;
extern const std::array<const char*, ir_key_count> ir_key_labels;
extern const std::array<int, ir_key_count> ir_key_codes;
// The button whose code is code, -1 for none.
int ir_key_of_code(int code);
// A button's caption: the key name + "  (" + code + ")".
QString ir_key_caption(int key);

// IR dev, key, int / IR SEND pin, dev, key / IR CLOSE.
void ir_command(const QString& rest);

// The peripheral reset's step: the receiver stops listening and nothing
// waits for the routine.
void reset_ir_receiver();

// What the window's controls do: a button clicked with the code and the
// device code texts as its fields hold them; the device code field typed
// into; the loop-back box ticked or unticked; a button by its index with
// the field as it is.
void ir_remote_button(int key, const QString& key_code, const QString& device_code);
void type_ir_device_code(const QString& text);
void set_ir_loop_back(int on);
void press_ir_remote_key(int key);

// One line of the log, stamped now; the oldest goes past ir_log_limit.
void ir_remote_log(const QString& text);
// The log's lines as the window shows them ("hh:mm:ss  text").
QStringList ir_log_text();
// The status line for the receiver as it is.
void refresh_ir_status();

}  // namespace tarvelo
