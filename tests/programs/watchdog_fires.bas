' A program that stops arming the watchdog is stopped once it runs out,
' the lines it printed kept, its unfinished line too; the Pico restarts
' with the watchdog as its reset cause
FOR i = 1 TO 3
  PRINT "line"; i
NEXT
PRINT "unfinished";
WATCHDOG 200
t = TIMER
DO
LOOP
