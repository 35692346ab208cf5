' A to D are disabled while a 4 x 3 keypad is active: a scripted click on
' one is refused when it comes due, and the run is stopped as Stop does.
KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6
DO : LOOP UNTIL K = 5
PRINT "got 5"
DO : PAUSE 10 : LOOP
