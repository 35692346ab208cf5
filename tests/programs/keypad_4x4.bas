' A 4 x 4 keypad without an interrupt: the fourth column's codes are
' stored at once too. The key variable existed already, so KEYPAD leaves
' its value until the first key.
Key = 99
KEYPAD Key, 0, GP10, GP11, GP12, GP13, GP14, GP15, GP16, GP17
PRINT "key"; Key; " "; MM.INFO(PIN GP17)
last = Key
FOR n = 1 TO 5
  DO : LOOP UNTIL Key <> last
  last = Key
  PRINT Key;
NEXT n
PRINT
