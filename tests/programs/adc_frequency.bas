' ADC FREQUENCY changes the rate: the next ADC START takes its time from
' it, and a running ADC RUN fills at the new period from then on.
DIM a!(99), r%(9), s%(9)
ADC OPEN 100, 1
ADC FREQUENCY 2000
t = TIMER
ADC START a!()
w = TIMER - t
PRINT "50 ms at 2000 Hz:"; w >= 50; w < 5000
' A rate so small that its times overflow any clock: the conversion and
' the period are as long as the longest deadline, and nothing is due yet
ADC OPEN 1E-300, 1, Done
ADC START a!()
ADC RUN r%(), s%()
PAUSE 100
PRINT "tiny rate:"; finished; MM.INFO(ADC)
' Back to 1000 Hz: 10 x 8 / 1000 = 80 ms between fills. TIMER is read
' first: the clock counts whole ms, so one read after could be a ms late.
t = TIMER
ADC FREQUENCY 1000
DO : LOOP UNTIL MM.INFO(ADC) = 1
w = TIMER - t
PRINT "filled after 80 ms:"; w >= 80; w < 8000
' 1E-300 on four channels passes the limit too
ADC OPEN 1E-300, 4
PRINT "four channels open"
END

SUB Done
  finished = 1
END SUB
