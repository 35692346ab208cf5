' CASEs, ELSEIFs and loop bodies run on from the statement before
' them: the same results, TRACE LIST and error lines as statement by statement
DIM f%(40), g(5, 5)
FOR i = 2 TO 40
  IF f%(i) = 0 THEN
    primes = primes + 1
    FOR j = i + i TO 40 STEP i
      f%(j) = 1
    NEXT j
  ENDIF
NEXT i
PRINT "primes"; primes
FOR i = 0 TO 5
  FOR j = 0 TO 5
    g(j, i) = i * j : REM two pieces
    IF g(j, i) > 9 THEN big = big + 1 ELSE small = small + 1
  NEXT j
NEXT i
PRINT "big"; big; " small"; small
FOR i = 1 TO 8
  k = i MOD 5
  SELECT CASE k
    CASE 0
      a$ = a$ + "z"
    CASE 1, 2
      a$ = a$ + "o"
    CASE IS > 3
      a$ = a$ + "f"
    CASE ELSE
      a$ = a$ + "e"
  END SELECT
  IF k = 0 THEN
    b$ = b$ + "Z"
  ELSEIF k = 1 THEN
    b$ = b$ + "O"
  ELSEIF k < 4 THEN
    b$ = b$ + "L"
  ELSE
    b$ = b$ + "E"
  ENDIF
NEXT i
PRINT a$; " "; b$
TRACE LIST 30
n = 0
FOR i = 1 TO 3
  n = n + 1
  SELECT CASE i
    CASE 1
      PRINT "one"
    CASE 2
      PRINT "two"
    CASE i / (3 - i)
      PRINT "never"
  END SELECT
NEXT i
