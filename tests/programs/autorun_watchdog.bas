' The watchdog restarts the Pico and OPTION AUTORUN ON runs the program
' again, which sees the watchdog as the cause
OPTION AUTORUN ON
IF MM.WATCHDOG THEN
  PRINT "restarted by "; MM.INFO(BOOT); ", MM.WATCHDOG ="; MM.WATCHDOG
  END
ENDIF
PRINT "arming"
WATCHDOG 100
DO
LOOP
