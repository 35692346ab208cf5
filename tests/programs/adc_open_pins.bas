' ADC OPEN switches the OFF analogue pins of its channels to AIN and
' closing the ADC switches those back; a pin that was AIN already is used
' as it is and stays AIN. A pin the program sets up again while the ADC
' holds it is the program's: neither ADC CLOSE nor the run's end touch it.
' (SETPIN runs from a SUB, so that it runs in its turn.)
SetUp "GP27, AIN"
ADC OPEN 1000, 2
Show "open 2"
ADC CLOSE
Show "closed"
ADC OPEN 1000, 4
Show "open 4"
' Opening again first closes: one channel keeps only GP26
ADC OPEN 1000, 1
Show "open 1"
ADC CLOSE
' A pin in other use stops OPEN there; the pins before it stay AIN and the
' ADC stays closed
SetUp "GP28, DOUT"
ON ERROR IGNORE
ADC OPEN 1000, 3
PRINT MM.ERRMSG$
DIM a!(3)
ADC START a!()
PRINT MM.ERRMSG$
ON ERROR ABORT
Show "refused"
ADC CLOSE
Show "closed"
SetUp "GP28, OFF"
' Set up again while the ADC holds them: GP26 as an output, GP28 as AIN
ADC OPEN 1000, 3
SetUp "GP26, DOUT"
SetUp "GP28, AIN"
ADC CLOSE
Show "reconfigured"
' The run ends with the ADC open: only GP26, which it took, goes OFF
SetUp "GP26, OFF"
SetUp "GP28, OFF"
ADC OPEN 1000, 3
SetUp "GP28, DIN"
Show "at the end"

SUB Show(what$)
  PRINT what$; ": "; MM.INFO(PIN GP26); " "; MM.INFO(PIN GP27); " "; MM.INFO(PIN GP28)
END SUB

SUB SetUp(how$)
  EXECUTE "SETPIN " + how$
END SUB
