#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// PULSE, PULSIN and DISTANCE (an HC-SR04 sensor). The readings are what the
// Pulse / Distance window's track bars and boxes set; a running PULSE is
// the pin's pulse_end_time (hardware/pins.h).

// The distance DISTANCE reads, 2 to 400 cm; 100 at start.
extern int distance_reading;
// The pulse width PULSIN measures, 1 to 20000 µs; 1500 at start.
extern int pulsin_reading;
// "No echo": DISTANCE gives -1. "No pulse": PULSIN gives -1.
extern int no_echo;
extern int no_pulse;
// What the program read last ("PULSIN on GP2", "DISTANCE on GP3 / GP4"),
// "" until it reads; emptied by a run's and the machine's reset.
extern QString sensor_read_text;

constexpr int distance_low = 2, distance_high = 400;
constexpr int pulsin_low = 1, pulsin_high = 20000;

// PULSE pin, width in ms; rest is the statement after PULSE.
void pulse_command(const QString& rest);
// PULSIN(pin, polarity [, t1 [, t2]]) and DISTANCE(trig [, echo]), each
// reading its own brackets.
void pulsin_function(ValueRecord& out);
void distance_function(ValueRecord& out);

// Ends every PULSE whose end has come at now: the level turns back.
void end_due_pulses(int64_t now);
// The earliest end of a running PULSE, 0 when none runs.
int64_t next_pulse_end();

// What the window's controls do: a track bar moved (the value kept within
// its range, then refresh_pulse_window) or a box ticked (any value but 0)
// or unticked.
void set_distance_reading(int cm);
void set_pulsin_reading(int microseconds);
void set_no_echo(int ticked);
void set_no_pulse(int ticked);

// The window's texts: the two value texts and its status line.
QString distance_value_text();
QString pulsin_value_text();
QString pulse_status_text();

void clear_pulse_last_read();
// The start-up's values: the two readings at 100 cm and 1500 µs, both
// boxes unticked, nothing read yet.
void set_pulse_initial_values();

}  // namespace tarvelo
