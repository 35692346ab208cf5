#pragma once
#include <array>
#include <cstdint>
#include <QString>

namespace tarvelo {

// The ADC: up to four channels, GP26 to GP28 and the fixed VSYS / 3 one.
// Its interrupt's routine, pending flag and done time are the interrupt
// dispatcher's (interpreter/interrupts.h: adc_interrupt,
// adc_interrupt_pending, adc_done_time).
extern int adc_open;
extern double adc_frequency;  // Hz
extern int adc_channels;      // 1 to 4 while open
// ADC RUN: the two integer arrays filled in turn, the elements of the
// first (which set the period), ms between fills, the next fill (0 none)
// and the array filled last (0 none yet, else 1 or 2).
extern QString adc_run_array1;
extern QString adc_run_array2;
extern int64_t adc_run_elements;
extern int64_t adc_run_period;
extern int64_t adc_run_next;
extern int adc_last_filled;
// GP26, GP27, GP28: ADC OPEN switched the pin to AIN itself, so closing
// the ADC switches it off again while it is still an AIN pin.
extern std::array<int, 3> adc_pin_taken;

// VSYS / 3: what the fourth channel reads.
constexpr double adc_vsys_volts = 1.6666666666666667;
// Samples a second the converter manages over all channels together.
constexpr double adc_sample_limit = 2083333;

// The ADC statement, the text after the keyword.
void adc_command(const QString& rest);
// Channel 0 to 3: the pin panel's voltage of GP26 + k, or VSYS / 3.
double adc_channel_voltage(int channel);
// One ADC RUN fill of the array next in turn.
void adc_run_fill();
// The slice's timer service: the ADC RUN fill whose time has come.
void fill_adc_run_when_due(int64_t now);
// SETPIN or a device took gp over: closing the ADC leaves it alone.
void adc_pin_reconfigured(int gp);
// The sampling rate while ADC OPEN is in force, else 0 (the pin tips).
double adc_sampling_frequency();
// MM.INFO(ADC): the array ADC RUN filled last, 0 none yet. Always true.
bool adc_last_filled_buffer(const QString& what, int64_t& buffer);

// The ADC closed: the pins it took that are still AIN go OFF, nothing is
// due or pending. The pin view is its callers' to refresh. The reset.
void adc_close();

}  // namespace tarvelo
