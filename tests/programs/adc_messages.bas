' Each refusal of the ADC statement and its message; NaN and infinite
' numbers are refused as out of range.
ON ERROR IGNORE
DIM f!(9), g!(9), h!(4), i%(9), j%(9), s$(9), x!(9), y!(9)
Try "ADC START f!()"
Try "ADC RUN i%(), j%()"
Try "ADC FREQUENCY 1000"
Try "ADC"
Try "ADC STOP"
Try "ADC OPEN 1000"
Try "ADC OPEN 1000 2"
Try "ADC OPEN 1000, 0"
Try "ADC OPEN 1000, 5"
Try "ADC OPEN 1000, 4.5"
Try "ADC OPEN 1000, 0 * 1E400"
Try "ADC OPEN 1000, 1E400"
Try "ADC OPEN 0, 1"
Try "ADC OPEN -5, 1"
Try "ADC OPEN 1000000, 3"
Try "ADC OPEN 2083334, 1"
Try "ADC OPEN 0 * 1E400, 1"
Try "ADC OPEN 1E400, 1"
Try "ADC OPEN 1000, 1, Nowhere"
Try "ADC OPEN 1000, 1,"
Try "ADC OPEN 1000, 1, Done extra"
' 500000 Hz on four channels is the most there is
Try "ADC OPEN 500000, 4"
Try "ADC FREQUENCY 520834"
Try "ADC FREQUENCY 0 * 1E400"
Try "ADC FREQUENCY 0"
Try "ADC FREQUENCY 1000 junk"
Try "ADC CLOSE now"
Try "ADC START f!()"
Try "ADC START f!(), g!(), x!(), y!(), 0, 1, 0, 1, 0, 1, 0, 1, 0"
Try "ADC START f!(), g!(), h!(), x!()"
Try "ADC START f!(), i%(), x!(), y!()"
Try "ADC START s$(), g!(), x!(), y!()"
Try "ADC START q!(), g!(), x!(), y!()"
Try "ADC START f!(), g!(), x!(), y!(), 0, 1 junk"
' After four arrays, or after a number, a name with brackets is a number
Try "ADC START f!(), g!(), x!(), y!(), f!()"
Try "ADC START f!(), 0, 1, g!(), x!(), y!()"
Try "ADC OPEN 1000, 2"
Try "ADC START"
Try "ADC START f!(), g!(), x!()"
Try "ADC RUN i%()"
Try "ADC RUN i%() j%()"
Try "ADC RUN f!(), j%()"
Try "ADC RUN i%(), s$()"
Try "ADC RUN i%(), j%(), f!()"
Try "ADC RUN i%, j%()"
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB

SUB Done
END SUB
