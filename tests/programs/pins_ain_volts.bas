' The analogue sliders of GP26 to GP28 give PIN( ) their voltage in
' hundredths of a volt, from 0 to 3.30 V; GP2 is no analogue input and has
' no slider.
SETPIN GP26, AIN
SETPIN GP27, AIN
SETPIN 34, AIN
SETPIN GP2, DIN
DO
  PAUSE 10
LOOP UNTIL PIN(GP28) > 0
PRINT "GP26"; PIN(GP26); "  GP27"; PIN(GP27); "  GP28"; PIN(GP28); "  GP2"; PIN(GP2)
DO
  PAUSE 10
LOOP UNTIL PIN(GP28) = 0
PRINT "GP26"; PIN(GP26); "  GP27"; PIN(GP27); "  GP28"; PIN(GP28); "  GP2"; PIN(GP2)
