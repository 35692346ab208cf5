#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Sending the program to a real Pico's XMODEM RECEIVE in 128-byte blocks,
// checksum or CRC-16 as the Pico asks.

constexpr int xmodem_block_bytes = 128;
constexpr unsigned char xmodem_soh = 0x01, xmodem_eot = 0x04, xmodem_ack = 0x06, xmodem_nak = 0x15,
                        xmodem_can = 0x18, xmodem_pad = 0x1A, xmodem_crc_request = 'C';

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no final XOR.
uint16_t xmodem_crc16(const unsigned char* bytes, int count);
// The program with CR LF line ends and one more CR LF, in the code page.
QByteArray xmodem_program_data(const QString& text);
// The packet of block k (from 1) of the data, padded with 0x1A.
QByteArray xmodem_packet(const QByteArray& data, int64_t k, bool crc_mode);
qsizetype xmodem_block_count(const QByteArray& data);
// True when the Pico acknowledged every block and the end, and reported
// no error.
bool xmodem_send_program(const QString& text);

}  // namespace tarvelo
