N = 500
DIM g(N, N)
FOR i = 0 TO N
  FOR j = 0 TO N
    g(j, i) = (i * j) MOD 10
  NEXT j
NEXT i
s = 0
FOR i = 0 TO N
  FOR j = 0 TO N
    s = s + g(j, i)
  NEXT j
NEXT i
PRINT "grid"; s
