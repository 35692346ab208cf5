' Under OPTION BASE 1: flat order from 1, MAX and MIN count from 1, SORT's
' start from 1 and its index array; and arrays a FUNCTION changes while
' the statement's arguments are read
OPTION BASE 1
DIM n(4) = (30, 10, 40, 20), ix%(4), m(2, 3), v(6)
SORT n(), ix%()
MATH V_PRINT n()
MATH V_PRINT ix%()
SORT n(), ix%(), 1, 2, 2
MATH V_PRINT n()
MATH V_PRINT ix%()
PRINT MATH(MAX n(), i); i; MATH(MIN n(), j); j
FOR y = 1 TO 3 : FOR x = 1 TO 2 : m(x, y) = x * 10 + y : NEXT x : NEXT y
MATH M_PRINT m()
MATH SCALE m(), 1, v()
MATH V_PRINT v()
PRINT MATH(MAX m(), i); i; MATH(MIN m(), j); j; MATH(MEDIAN m())
ON ERROR SKIP
SORT n(), , , 0
PRINT MM.ERRMSG$
' the count's FUNCTION shrinks the array, which is found again after it
' and checked as it is then
DIM w(5) = (6, 5, 4, 3, 2)
SORT w(), , , 1, Shrink(3)
MATH V_PRINT w()
ON ERROR SKIP
SORT w(), , 1, 1, Shrink(2)
PRINT MM.ERRMSG$
MATH V_PRINT w()
ON ERROR SKIP
SORT w(), , Gone()
PRINT MM.ERRMSG$
' MATH's x is read after in() is copied and before out() is found
DIM u(3) = (1, 2, 3)
MATH ADD u(), Grow(), u()
MATH V_PRINT u()
FUNCTION Shrink(size)
  REDIM PRESERVE w(size)
  Shrink = 3
END FUNCTION
FUNCTION Gone()
  ERASE w
  Gone = 0
END FUNCTION
FUNCTION Grow()
  u(1) = 100
  Grow = 1
END FUNCTION
