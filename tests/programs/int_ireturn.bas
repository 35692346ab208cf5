' A label routine left with IRETURN, taken between the branches of an IF
SETTICK 5, Handler
FOR i = 1 TO 3000
  IF i MOD 3 = 0 THEN
    a = a + 1
  ELSEIF i MOD 3 = 1 THEN
    b = b + 1
  ELSE
    c = c + 1
  ENDIF
  IF i MOD 500 = 0 THEN PAUSE 10
NEXT
SETTICK 0, 0
PRINT a; b; c
IF hits > 0 THEN PRINT "interrupted"
END
Handler:
  hits = hits + 1
IRETURN
