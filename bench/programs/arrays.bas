N = 1
DIM a(2000)
sw = 0
FOR r = 1 TO N
  x = r
  FOR k = 1 TO 2000
    x = (x * 75 + 74) MOD 65537
    a(k) = x
  NEXT k
  FOR i = 1 TO 1999
    FOR j = 1 TO 2000 - i
      IF a(j) > a(j + 1) THEN t = a(j) : a(j) = a(j + 1) : a(j + 1) = t : sw = sw + 1
    NEXT j
  NEXT i
NEXT r
L = 200000 * N
DIM f(L)
c = 0
FOR i = 2 TO L
  IF f(i) = 0 THEN
    c = c + 1
    FOR j = i + i TO L STEP i
      f(j) = 1
    NEXT j
  ENDIF
NEXT i
PRINT "arrays"; sw; c
