' Each refusal of KEYPAD and its message. A pin in use stops the keypad
' there: the pins before it stay reserved, and the keypad is not made.
ON ERROR IGNORE
SetUp "GP8, DOUT"
SetUp "GP29, DOUT"
Try "KEYPAD"
Try "KEYPAD K$, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD 5, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K"
Try "KEYPAD K 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K, 1, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K, 0 * 1E400, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K, Nowhere, GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K, , GP0, GP1, GP2, GP3, GP4, GP5, GP6"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7, GP9"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP30"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, 3"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6 junk"
Try "KEYPAD CLOSE now"
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP8, GP5, GP6"
PRINT MM.INFO(PIN GP0); ","; MM.INFO(PIN GP3); ","; MM.INFO(PIN GP5); ","; MM.INFO(PIN GP8)
Try "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP29"
Try "KEYPAD K, 0, GP10, GP11, GP12, GP13, GP14, GP11, GP16"
Try "KEYPAD K, 0, GP10, GP11, GP12, GP13, GP14, GP15, 21"
' KEYPAD CLOSE releases every keypad pin, the ones a refused KEYPAD left too
KEYPAD CLOSE
PRINT MM.INFO(PIN GP0); ","; MM.INFO(PIN GP10); ","; MM.INFO(PIN GP8); ","; MM.INFO(PIN GP29)
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB

SUB SetUp(how$)
  EXECUTE "SETPIN " + how$
END SUB
