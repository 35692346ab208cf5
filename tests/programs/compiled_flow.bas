' Loops and jumps run from their compiled forms: FOR with its variable
' changed inside, NEXT for an outer loop, EXIT, GOTO out of loops, DO and
' WHILE forms, and the errors they raise at their lines
FOR i = 1 TO 10
  IF i = 3 THEN i = 8
  PRINT i;
NEXT
PRINT
FOR i = 1 TO 3
  FOR j = 1 TO 3
    IF j = 2 THEN GOTO skip
    PRINT i * 10 + j;
  NEXT j
skip:
NEXT i
PRINT
FOR i = 1 TO 5
  IF i = 4 THEN EXIT FOR
NEXT i
PRINT "exit at"; i
n = 0
DO
  n = n + 1
  IF n > 3 THEN EXIT DO
LOOP
PRINT "n"; n
DO UNTIL n = 0 : n = n - 1 : LOOP
PRINT "n"; n
FOR i = 1 TO 3
  IF i = 2 THEN GOTO out
NEXT i
out:
PRINT "out at"; i
FOR a = 1 TO 2 : FOR b = 5 TO 1 STEP -2 : PRINT a; b; : NEXT b : NEXT a
PRINT
FOR f = 0.1 TO 0.5 STEP 0.1 : PRINT f; : NEXT f
PRINT
total = 0
FOR i = 1 TO 1000
  total = total + i * i
  IF total > 100000 THEN EXIT FOR
NEXT i
PRINT "total"; total; i
IF total THEN PRINT "true" ELSE PRINT "false"
IF 0 THEN
  PRINT "no"
ELSEIF total > 5 THEN
  PRINT "elseif"
ELSE
  PRINT "else"
ENDIF
s$ = "x"
ON ERROR IGNORE
FOR s$ = 1 TO 2 : PRINT "in"; : NEXT s$
PRINT MM.ERRMSG$
ON ERROR ABORT
PRINT "end"; 1 MOD 0
