' Block IF with ELSEIF / ELSE IF / ELSE, nested, and single-line IF forms
FOR n = 1 TO 4
  IF n = 1 THEN
    PRINT "one"
  ELSEIF n = 2 THEN
    IF n > 1 THEN
      PRINT "two, inner true"
    ELSE
      PRINT "never"
    END IF
  ELSE IF n = 3 THEN
    PRINT "three"
  ELSE
    PRINT "other"; n
  ENDIF
NEXT n
a = 0
IF a THEN PRINT "yes" ELSE PRINT "no"
IF a = 0 THEN PRINT "first" : PRINT "second"
IF a THEN IF 1 THEN PRINT "x" ELSE PRINT "else belongs to the first IF"
IF 1 THEN GOTO skip : PRINT "not printed"
skip: PRINT "after goto"
IF 1 THEN 100
PRINT "not printed either"
100 PRINT "line 100"
