#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

// COM1 and COM2 (entry 0 unused): the file number each is open as (0
// closed), what the Serial Terminal sent that the program has not read,
// and what the program sent that does not end a line yet.
extern std::array<int64_t, 3> com_file_number;
extern std::array<QString, 3> com_receive_buffer;
extern std::array<QString, 3> com_transmit_buffer;

// The program's text to the port: every completed line goes to the Serial
// Terminal's log with ">".
void com_transmit(int port, const QString& text);
// The unfinished line, logged as it is (a port being closed).
void flush_com_transmit(int port);
// Text the Serial Terminal sent to the port: kept for the program to read
// and logged with "<" while the port is open, else logged as not received.
void com_receive_from_terminal(int port, const QString& text);

// Both ports closed with empty buffers (the log stays).
void reset_com_ports();

}  // namespace tarvelo
