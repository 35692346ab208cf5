' Every refusal of PULSE, PULSIN and DISTANCE and their bad numbers. GP24
' has no header pin, so it is named by its GP number.
ON ERROR IGNORE
Q$ = CHR$(34)
SETPIN GP5, DOUT
SETPIN GP2, DIN
Try "PULSE GP5"
Try "PULSE GP5, 10 20"
Try "PULSE GP5, VAL(" + Q$ + "NaN" + Q$ + ")"
Try "PULSE GP30, 10"
Try "PULSE GP2, 10"
Try "PULSE GP6, -3"
Try "x = PULSIN GP2, 1"
Try "x = PULSIN(GP2)"
Try "x = PULSIN(GP2, 1"
Try "x = PULSIN(GP2, 1, 5, 6, 7)"
Try "x = PULSIN(GP2, 1, VAL(" + Q$ + "NaN" + Q$ + "))"
Try "x = PULSIN(GP2, 1, 100, VAL(" + Q$ + "NaN" + Q$ + "))"
Try "x = PULSIN(GP5, 1)"
Try "x = PULSIN(GP24, 1)"
Try "x = PULSIN(3, 1)"
Try "x = DISTANCE(GP3"
Try "x = DISTANCE(GP3, GP4, GP5)"
Try "x = DISTANCE(GP3, GP40)"
PRINT "GP5 is still"; PIN(GP5); " and GP3 "; MM.INFO(PIN GP3)
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB
