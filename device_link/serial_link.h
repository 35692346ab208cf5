#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include "platform/serial.h"

namespace tarvelo {

// The byte-level link to a real Pico during a Check and Deploy job. There
// is no thread: every wait polls the port, waits a few milliseconds on it
// and pumps the window events, honouring only Cancel.

constexpr int pico_baud = 115200;
constexpr int pico_read_limit = 4096;          // bytes one pico_receive takes
constexpr qsizetype pico_answer_limit = 4 << 20;  // characters an answer may hold

extern int pico_port;                 // the open port's handle, 0 for none
extern QString pico_received_text;    // received since the caller last emptied it
extern int64_t pico_last_data_ms;
extern int deploy_cancel;             // Cancel, or window 18 closed, during the job
extern int pico_answer_timed_out;     // the last ask_pico saw no prompt in time
extern int pico_port_lost;            // a read, write or hang-up closed the port
extern int pico_answer_overflowed;    // pico_received_text reached its limit

// Opens the port (a name without "/" lies under /dev/) at 115200 8N1.
bool open_pico_port(const QString& name, SerialError& error);
void close_pico_port();
// Gives the open port to its next owner (the console's monitor) without
// closing it; what was read and not yet taken joins pico_received_text.
int hand_over_pico_port();

// Logs "TX: " + label (or the escaped text) and writes the text in the
// Windows-1252 code page.
void pico_send(const QString& text, const QString& label = QString());
// Raw bytes (XMODEM packets), not logged; false when the port went away.
bool pico_write_bytes(const QByteArray& bytes);
int pico_receive();
// One byte not added to pico_received_text or the RX log; -1 after
// timeout_ms, on Cancel, or when the port went away.
int pico_read_byte(int timeout_ms);
// Drops every byte that is waiting, unlogged.
void discard_pico_input();
void pico_wait(int ms);
void pump_deploy_events();
bool wait_for_pico_prompt(int timeout_ms);
bool break_into_pico();
QString ask_pico(const QString& command, int timeout_ms);
// The lines between the echo (the first) and the prompt (the last).
QString pico_answer_of(const QString& received);
// The job can go on: the port is open and Cancel was not pressed.
bool pico_link_usable();

void reset_serial_link();

}  // namespace tarvelo
