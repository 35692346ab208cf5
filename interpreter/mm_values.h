#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// The millisecond time the simulated Pico last started: at start-up, and
// again at each of its resets. MM.INFO(UPTIME) counts from it, so neither
// a run's start nor TIMER = moves it.
extern int64_t pico_start_time;
void start_pico_uptime();

// The board's name without "RP2040": PicoMite, WebMite, PicoMiteRP2350.
QString device_name();

// The value of an MM. name (in upper case): false when it is none of the
// MM. values, and resolution goes on with the other kinds of name.
bool read_mm_value(const QString& name, ValueRecord& out);

// MM.INFO( item ) and MM.INFO$( item ), read from the "(" at the scan
// position to the ")".
void evaluate_mm_info(ValueRecord& out);

// The items of MM.INFO by their first word, "|" between and around them.
extern const QString mm_info_item_list;

// The run's refusal of MM.INFO( word next_word ...) when that item's
// subsystem is not simulated yet; empty when the run carries it out (or
// raises an error of its own). The check reports what the run would.
QString unsimulated_mm_info_refusal(const QString& word, const QString& next_word);

}  // namespace tarvelo
