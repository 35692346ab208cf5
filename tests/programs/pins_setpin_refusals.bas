' Each SETPIN refusal and the message it gives; a refused SETPIN leaves
' its pin as it was.
ON ERROR IGNORE
SETPIN GP2, INTH, Rise, PULLUP
Try "SETPIN 3, DOUT"
Try "SETPIN 2.5, DOUT"
Try "SETPIN 41, DOUT"
Try "SETPIN 0, DOUT"
Try "SETPIN GP30, DOUT"
Try "SETPIN VAL(" + CHR$(34) + "NaN" + CHR$(34) + "), DOUT"
Try "SETPIN GP25, AIN"
Try "SETPIN GP2, INTH"
Try "SETPIN GP2, INTL, Nowhere"
Try "SETPIN GP2, DIN, SIDEWAYS"
Try "SETPIN GP2, CIN"
Try "SETPIN GP2 DOUT"
Try "SETPIN GP2, DOUT junk"
Try "SETPIN GP0, COM2"
Try "SETPIN GP0, GP1, GP2, COM1"
Try "SETPIN GP0, GP1, SPI"
Try "SETPIN GP0, GP41, I2C"
' GP2 is still the INTH input with its pull-up, and 1.5 rounds to pin 2.
PRINT "GP2 reads"; PIN(GP2)
Try "PIN(GP2) = 0"
SETPIN 1.5, DOUT
PIN(GP1) = 1
PRINT "GP1 reads"; PIN(GP1)
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB

SUB Rise
END SUB
