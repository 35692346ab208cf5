' Armed again before it runs out, the watchdog never fires; OFF and HW OFF
' disarm either kind. The Pico started from power on.
PRINT MM.WATCHDOG; " "; MM.INFO(BOOT)
FOR i = 1 TO 10
  WATCHDOG 300
  PAUSE 100
NEXT
PRINT "kicked in time"
WATCHDOG HW 100
WATCHDOG OFF
PAUSE 300
PRINT "HW disarmed by OFF"
WATCHDOG 100
WATCHDOG HW OFF
PAUSE 300
PRINT "S/W disarmed by HW OFF"
