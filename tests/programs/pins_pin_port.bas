' PIN and PORT: writes to outputs, reads of any pin, and the refusals,
' which change no pin.
FOR p = 2 TO 5 : SETPIN p + 2, DOUT : NEXT p
SETPIN GP10, DOUT
SETPIN GP11, DIN, PULLUP
PIN(GP2) = 0.5
PRINT "PIN(GP2) = 0.5 reads"; PIN(GP2)
PIN(4) = 0
PRINT "PIN(4) = 0 reads"; PIN(GP2)
PORT(GP2, 4) = &B1010
PRINT "GP2 to GP5:"; PIN(GP2); PIN(GP3); PIN(GP4); PIN(GP5)
PRINT "PORT(GP2, 4) ="; PORT(GP2, 4)
PRINT "PORT(GP2, 2, GP10, 2) ="; PORT(GP2, 2, GP10, 2)
PORT(GP10, 1, GP2, 1) = 3
PRINT "PORT(GP10, 1, GP2, 1) = 3 sets"; PIN(GP10); PIN(GP2)
ON ERROR IGNORE
Try "PORT(GP2, 4, GP11, 1) = 0"
Try "PORT(GP28, 3) = 0"
Try "PORT(GP2) = 0"
Try "PORT(GP2, 2 = 0"
Try "PIN(GP25) = 1"
Try "PIN(GP11) = 0"
Try "PIN(GP2) 1"
Try "X = PORT(GP28, 3)"
PRINT "after the refusals: PORT(GP2, 4) ="; PORT(GP2, 4); "  GP11"; PIN(GP11)
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB
