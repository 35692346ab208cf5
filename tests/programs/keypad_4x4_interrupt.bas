' A 4 x 4 keypad with an interrupt SUB: each click makes the interrupt
' pending, and the key code is stored just before the routine runs. The
' key variable is made as an integer by its suffix, or by OPTION DEFAULT.
OPTION DEFAULT INTEGER
KEYPAD K%, Pressed, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7
K% = 2.5
PRINT "K% holds"; K%
DO : LOOP UNTIL n = 16
PRINT codes$
' Again with an interrupt label and a variable made an integer by OPTION
' DEFAULT INTEGER; the eighth pin is a header pin number
KEYPAD CLOSE
KEYPAD Code, Label, GP8, GP9, GP10, GP11, GP12, GP13, GP14, 20
Code = 2.5
PRINT "Code holds"; Code; " "; MM.INFO(PIN GP15)
DO : LOOP UNTIL n = 18
PRINT codes$
END

SUB Pressed
  n = n + 1
  codes$ = codes$ + STR$(K%) + " "
END SUB

Label:
  n = n + 1
  codes$ = codes$ + STR$(Code) + " "
IRETURN
