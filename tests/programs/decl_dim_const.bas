' DIM, CONST, arrays with value lists, and declarations inside a SUB on every call
OPTION BASE 0
DIM INTEGER a, b$
a = 2.5
PRINT "a ="; a
DIM v(2) = (10, 20, 30)
PRINT v(0); v(1); v(2)
DIM m(1, 2) = (1, 2, 3, 4, 5, 6)
PRINT m(0,0); m(1,0); m(0,1); m(1,2)
CONST n = 3, k% = 3.6, s$ = "text"
PRINT n; k%; " "; s$
SUB Fill(x)
  DIM g(1) = (x, x * 2)
  CONST limit = 99
  STATIC calls
  calls = calls + 1
  PRINT "call"; calls; g(0); g(1); limit
END SUB
FOR i = 1 TO 3
  Fill i
NEXT
REDIM PRESERVE v(1)
PRINT "after redim"; v(0); v(1)
ERASE v
DIM v(1)
PRINT "v again"; v(0)
