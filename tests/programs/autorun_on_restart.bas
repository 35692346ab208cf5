' CPU RESTART with OPTION AUTORUN ON runs the program in program memory
' again; the new run sees the restart as its reset cause
OPTION AUTORUN ON
IF MM.INFO(BOOT) = "Restart" THEN
  PRINT "again after "; MM.INFO(BOOT); " watchdog"; MM.WATCHDOG
  END
ENDIF
PRINT "first run"
CPU RESTART
PRINT "never"
