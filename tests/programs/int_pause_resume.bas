' A PAUSE cut short by ticks waits out its whole time
t0 = TIMER
SETTICK 100, Tick
PAUSE 350
SETTICK 0, 0
PRINT "ticks"; ticks
IF TIMER - t0 >= 350 THEN PRINT "waited" ELSE PRINT "too short"
SUB Tick
  ticks = ticks + 1
END SUB
