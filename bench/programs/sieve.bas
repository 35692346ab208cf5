N = 400000
DIM flags%(N)
c = 0
FOR i = 2 TO N
  IF flags%(i) = 0 THEN
    c = c + 1
    FOR j = i + i TO N STEP i
      flags%(j) = 1
    NEXT j
  ENDIF
NEXT i
PRINT "sieve"; c
