' MATH's whole-array statements in flat order, in() = out(), shapes that
' differ, integer targets, strings in V_PRINT and M_PRINT, and their errors
DIM m(1, 2), v(5), k%(5), s$(2) = ("x", "", "z")
m(0, 0) = 1 : m(1, 0) = 2 : m(0, 1) = 3 : m(1, 1) = 4 : m(0, 2) = 5 : m(1, 2) = 6
MATH SCALE m(), 0.5, v()
MATH V_PRINT v()
MATH M_PRINT m()
MATH V_PRINT m()
MATH M_PRINT v()
MATH ADD v(), 10, v()
MATH V_PRINT v()
MATH SCALE v(), -1, v()
MATH ADD v(), 0.25, k%()
MATH V_PRINT k%()
MATH CLAMP k%(), -12, -11, m()
MATH M_PRINT m()
MATH CLAMP v(), -11.5, -11.5, v()
MATH V_PRINT v()
MATH SET 2.5, k%()
MATH SET -7, m()
MATH V_PRINT k%()
MATH M_PRINT m()
MATH SET "y", s$()
MATH V_PRINT s$()
DIM t$(1, 1) = ("a", "b", "c", "d")
MATH M_PRINT t$()
PRINT "pending";
MATH V_PRINT k%()
MATH RANDOMIZE 42
x1 = MATH(RAND) : x2 = RND
MATH RANDOMIZE 42
PRINT x1 = RND; x2 = MATH(RAND); x1 <> x2
' the errors, each leaving the arrays as they were
DIM w(4), c(5) = (1, 2, 3, 4, 5, 6)
ON ERROR SKIP
MATH SET 1 w()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SET "a", w()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SET 1, w(), 2
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SCALE c() 2, v()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH ADD c(), 2 v()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH CLAMP c(), 1 2, v()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH CLAMP c(), 5, 1, nothing()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SCALE c(), 2, s$()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SCALE s$(), 2, c()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SCALE c(), 2, w()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH ADD c(), 1, v() extra
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH SCALE c(), 2, nothing()
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH V_PRINT c
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH RANDOMIZE 1, 2
PRINT MM.ERRMSG$
ON ERROR SKIP
MATH MULTIPLY c(), c(), c()
PRINT MM.ERRMSG$
MATH V_PRINT c()
MATH V_PRINT w()
MATH V_PRINT v()
