' DO / LOOP with WHILE and UNTIL at either end, WHILE / WEND, EXIT and CONTINUE
i = 0
DO WHILE i < 3
  i = i + 1
LOOP
PRINT "do while:"; i
DO
  i = i - 1
LOOP UNTIL i = 0
PRINT "loop until:"; i
DO WHILE 0
  PRINT "never"
LOOP
DO
  PRINT "once"
LOOP UNTIL 1
n = 0
DO
  n = n + 1
  IF n = 2 THEN CONTINUE DO
  IF n = 5 THEN EXIT DO
  PRINT "n"; n
LOOP
w = 3
WHILE w > 0
  PRINT "w"; w
  w = w - 1
WEND
FOR i = 1 TO 5
  IF i = 2 THEN CONTINUE FOR
  IF i = 4 THEN
    EXIT FOR
  END IF
  PRINT "i"; i
NEXT
PRINT "after exit for"; i
