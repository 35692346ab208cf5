#pragma once
#include <QString>

namespace tarvelo {

// RTC GETTIME, SETTIME, GETREG and SETREG with the DS3231 of the device
// table; rest is the statement's text after RTC.
void rtc_command(const QString& rest);

// The first DS3231 of the table; when there is none one is added at &H68
// (with the Pico clock's time) and the console says so. -1 after raising
// the error when none can be added (a full bus, or another device at &H68).
int find_or_add_ds3231();

}  // namespace tarvelo
