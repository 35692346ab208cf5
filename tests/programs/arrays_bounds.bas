' Bounds of one- and two-dimensional arrays and their messages under
' OPTION BASE 0 and 1
DIM v(3), m(2, 1)
v(0) = 1 : v(3) = 4
m(0, 0) = 5 : m(2, 1) = 6
PRINT v(0); v(3); m(0, 0); m(2, 1); v(2.5); v(0.4)
ON ERROR SKIP
PRINT v(4)
PRINT MM.ERRMSG$
ON ERROR SKIP
m(3, 0) = 1
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT m(1)
PRINT MM.ERRMSG$
ON ERROR SKIP
v(-0.5) = 2
PRINT MM.ERRMSG$
OPTION BASE 1
DIM w(3), g(2, 2)
w(1) = 7 : w(3) = 9
PRINT w(1); w(3)
ON ERROR SKIP
w(0) = 1
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT g(2, 0)
PRINT MM.ERRMSG$
FOR i = 1 TO 2
  FOR j = 1 TO 2
    g(i, j) = i * 10 + j
  NEXT j
NEXT i
PRINT g(1, 2); g(2, 1); g(2, 2)
' v was made under OPTION BASE 0: its element 0 is outside now
ON ERROR SKIP
PRINT v(0)
PRINT MM.ERRMSG$
OPTION BASE 0
PRINT v(0); v(3)
PRINT "last"; w(4)
PRINT "not reached"
