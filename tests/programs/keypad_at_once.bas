' Keypads without an interrupt: each key clicked in the Keypad window is
' stored in the key variable at once. A 4 x 3 keypad first, its variable
' made by KEYPAD with 0 and its seven pins reserved for the rows and
' columns; then a 4 x 4 one, whose variable existed already and keeps its
' value until the first key.
KEYPAD Key, 0, GP0, GP1, GP2, GP3, GP4, GP5, 9
PRINT "key"; Key
PRINT MM.INFO(PIN GP0); ","; MM.INFO(PIN GP1); ","; MM.INFO(PIN GP2); ","; MM.INFO(PIN GP3)
PRINT MM.INFO(PIN GP4); ","; MM.INFO(PIN GP5); ","; MM.INFO(PIN GP6); ","; MM.INFO(PIN GP7)
Collect 12
KEYPAD CLOSE
PRINT MM.INFO(PIN GP0); " "; MM.INFO(PIN GP6)
Key = 99
KEYPAD Key, 0, GP10, GP11, GP12, GP13, GP14, GP15, GP16, GP17
PRINT "key"; Key; " "; MM.INFO(PIN GP17)
Collect 5
END

' Prints the next n keys as they change the key variable
SUB Collect(n)
  LOCAL last = Key, k
  FOR k = 1 TO n
    DO : LOOP UNTIL Key <> last
    last = Key
    PRINT Key;
  NEXT k
  PRINT
END SUB
