' Without an interrupt ADC START waits for the conversion (elements x
' channels / frequency); with one it goes on at once and the routine runs
' when the conversion is done. The arrays are filled at once either way.
DIM a!(99), b!(49), c!(49)
ADC OPEN 1000, 1
t = TIMER
ADC START a!()
w = TIMER - t
PRINT "waited 100 ms:"; w >= 100; w < 1000
ADC OPEN 2000, 2
t = TIMER
ADC START b!(), c!()
w = TIMER - t
PRINT "waited 50 ms:"; w >= 50; w < 1000
' A conversion shorter than a millisecond takes one (rounded up): a short
' wait, whatever the machine's load
DIM s!(0)
ADC OPEN 100000, 1
t = TIMER
ADC START s!()
PRINT "short wait:"; TIMER - t < 1000
ADC OPEN 1000, 1, Done
t = TIMER
ADC START a!()
w = TIMER - t
PRINT "went on:"; w < 100; " done yet:"; finished
DO : LOOP UNTIL finished
PRINT "done after 100 ms:"; finished - t >= 100; finished - t < 1000
' An interrupt label works too, and a PAUSE it cuts short waits out its rest
ADC OPEN 1000, 1, Label
t = TIMER
ADC START a!()
PAUSE 300
PRINT "label ran:"; labelled; " pause kept:"; TIMER - t >= 300
END

SUB Done
  finished = TIMER
END SUB

Label:
  labelled = 1
IRETURN
