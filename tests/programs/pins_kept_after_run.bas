' Run resets the pins; a run's end keeps them, so the panel goes on
' showing them and a click still changes an input. The events run this
' program twice: GP5 is an output high after the first run, and OFF again
' when the second begins.
SETPIN GP2, INTH, Seen
ON ERROR SKIP
PIN(GP5) = 1
PRINT "GP5 at the start: "; MM.ERRMSG$
IF MM.ERRNO THEN SETPIN GP5, DOUT : PIN(GP5) = 1
PRINT "GP5 at the end:"; PIN(GP5)
END

SUB Seen
  PRINT "no program runs, so no interrupt"
END SUB
