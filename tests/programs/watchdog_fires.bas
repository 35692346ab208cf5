' A program that stops arming the watchdog is stopped once it runs out;
' the Pico restarts with the watchdog as its reset cause, its console
' holding the banner and the watchdog's line
FOR i = 1 TO 3
  PRINT "line"; i
NEXT
PRINT "unfinished";
WATCHDOG 200
t = TIMER
DO
LOOP
