' A 4 x 3 keypad without an interrupt: each key clicked in the Keypad
' window is stored in the key variable at once, which the program made
' with 0. Its seven pins are reserved for the rows and columns.
KEYPAD Key, 0, GP0, GP1, GP2, GP3, GP4, GP5, 9
PRINT "key"; Key
PRINT MM.INFO(PIN GP0); ","; MM.INFO(PIN GP1); ","; MM.INFO(PIN GP2); ","; MM.INFO(PIN GP3)
PRINT MM.INFO(PIN GP4); ","; MM.INFO(PIN GP5); ","; MM.INFO(PIN GP6); ","; MM.INFO(PIN GP7)
last = Key
FOR n = 1 TO 12
  DO : LOOP UNTIL Key <> last
  last = Key
  PRINT Key;
NEXT n
PRINT
KEYPAD CLOSE
PRINT MM.INFO(PIN GP0); " "; MM.INFO(PIN GP6)
