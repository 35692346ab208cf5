' FOR with fractional and negative steps, integer rounding, NEXT of an outer loop
FOR i = 1 TO 0
  PRINT "never"
NEXT
PRINT "skipped, i ="; i
FOR i = 3 TO 1 STEP -1
  PRINT i;
NEXT
PRINT
PRINT "after:"; i
FOR x = 1 TO 2 STEP 0.25
  PRINT x;
NEXT x
PRINT
FOR k% = 1 TO 6 STEP 1.5
  PRINT k%;
NEXT
PRINT
PRINT "k% after:"; k%
c = 0
FOR x = 0 TO 1 STEP 0.1
  c = c + 1
NEXT
PRINT "tenths:"; c
FOR a = 1 TO 2
  FOR b = 1 TO 9
    PRINT a * 10 + b;
NEXT a
PRINT
GOTO past
NEXT
past:
FOR r = 1 TO 3
  FOR s = 1 TO 3
    IF s = 2 THEN GOTO nexts
  NEXT s
  nexts:
NEXT r
PRINT "reentered"
