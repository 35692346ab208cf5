' Clicks on the inputs' labels raise INTH on a rise, INTL on a fall and
' INTB on both; the routine reads the level the click gave.
SETPIN GP2, INTH, Rise
SETPIN GP3, INTL, Fall, PULLUP
SETPIN GP4, INTB, Both
SETPIN GP5, DOUT
' A mistyped SETPIN leaves GP2's interrupt as it was.
ON ERROR SKIP
SETPIN GP2, INTH, Nowhere
n = 0
DO
  PAUSE 5
LOOP UNTIL n >= 5
PRINT "GP5 (an output, clicked) reads"; PIN(GP5)
END

SUB Rise
  PRINT "rise GP2"; PIN(GP2)
  n = n + 1
END SUB

SUB Fall
  PRINT "fall GP3"; PIN(GP3)
  n = n + 1
END SUB

Both:
  PRINT "both GP4"; PIN(GP4)
  n = n + 1
  IRETURN
