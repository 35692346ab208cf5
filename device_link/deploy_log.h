#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvelo {

// The deploy log of a Check and Deploy job: time-stamped lines of the
// job's steps and of the bytes exchanged with the real Pico.

extern QString deploy_log_text;  // each line ended by CR LF
extern int64_t deploy_start_ms;  // the base of the lines' seconds
extern QString rx_log_line;      // received characters not yet logged
extern int rx_last_was_cr;
// The string literals of the job's program that the log never shows.
extern QStringList deploy_log_secrets;

// A new job's log: empty, its seconds counted from now.
void start_deploy_log();
// "[" + seconds with three decimals, right-aligned in 8 + "] " + text.
QString deploy_log_line(int64_t ms_since_start, const QString& text);
// Masks the secrets, then appends the line to the log and its view.
void deploy_log_add(const QString& text);
// The text with every secret, quoted (and bare when it is long enough not
// to hide ordinary words), made "***".
QString mask_deploy_secrets(const QString& text);
// The string literals after OPTION WIFI, WEB CONNECT and WEB MQTT CONNECT
// (SSID, password, host, user) in the program.
QStringList program_secrets(const QString& program);
// What was sent, as a "TX: " line shows it: CR as <CR>, other controls and
// codes from 127 up in two hex digits.
QString tx_log_text(const QString& text);
// Received bytes as an RX line shows them: codes below 32 and above 126
// in two hex digits.
QString rx_log_text(const QByteArray& bytes);
// Received bytes: CR or a lone LF ends an RX line, LF after CR is dropped.
void rx_log_add(const QByteArray& bytes);
void rx_log_flush();
// deploy_log.txt in the data folder, the user's alone; false when it could
// not be written (the job passes over that).
bool save_deploy_log();
QString deploy_log_path();

void reset_deploy_log();

}  // namespace tarvelo
