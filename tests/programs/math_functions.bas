' MATH( ): the scalar forms, the statistics with their hand-worked values,
' MAX and MIN with the index variable, NaN and infinities, and the errors
DIM a(7) = (2, 4, 4, 4, 5, 5, 7, 9), b(3) = (3, 1, 2, 10), g(1, 1), one(0) = (-4)
PRINT MATH(SUM a()); MATH(MEAN a()); MATH(MEDIAN a()); MATH(SD a())
PRINT MATH(MEDIAN b()); MATH(MAGNITUDE b()); MATH(DOTPRODUCT a(), a()); MATH(DOTPRODUCT b(), b())
PRINT MATH(MEDIAN one()); MATH(SD one()); MATH(MAX one(), i); i; MATH(MAGNITUDE one())
DIM c(4) = (7, 1, 7, 0, 0)
PRINT MATH(MAX c(), i); i; MATH(MIN c(), j); j
g(0, 0) = 1 : g(1, 0) = 8 : g(0, 1) = -3 : g(1, 1) = 8
DIM where%(2)
PRINT MATH(MAX g(), where%(1)); where%(1); MATH(MIN g(), where%(2)); where%(2)
PRINT MATH(LOG10 100); MATH(LOG10 0.001); MATH(COSH 0); MATH(SINH 0); MATH(TANH 0)
PRINT MATH(COSH 1); MATH(SINH 1); MATH(TANH 1) * 2
PRINT ABS(MATH(COSH(1)) - (EXP(1) + EXP(-1)) / 2) < 1E-12
lowest = 1 : highest = 0
FOR n = 1 TO 2000
  r = MATH(RAND)
  IF r < lowest THEN lowest = r
  IF r > highest THEN highest = r
NEXT n
PRINT lowest >= 0; lowest < 0.01; highest < 1; highest > 0.99
nan = VAL("NaN") : inf = VAL("+Infinity")
DIM h(3) = (1, nan, 3, nan)
PRINT MATH(MEDIAN h()); MATH(MAX h(), i); i; MATH(MIN h(), j); j; MATH(SUM h())
DIM e(2) = (inf, -1, 5)
PRINT MATH(MAX e(), i); i; MATH(MIN e()); MATH(SUM e()); MATH(MEDIAN e()); MATH(MAGNITUDE e())
e(1) = -inf
PRINT MATH(SUM e()); MATH(MEAN e()); MATH(SD e()); MATH(MEDIAN e())
DIM big(1) = (1e308, 1e308), tiny(1) = (3e-170, 4e-170)
PRINT MATH(MEDIAN big()) = 1e308; MATH(MEAN big()) = 1e308; MATH(MAGNITUDE big()) / 1e308
PRINT MATH(MAGNITUDE tiny()) / 1e-170; MATH(SUM big())
DIM s$(1), empty(0)
ON ERROR SKIP
PRINT MATH SUM a()
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(SUM a()
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(MAX a(), i, 3)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(LOG10 0)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(LOG10 -1)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(SUM s$())
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(SUM a)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(DOTPRODUCT a())
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(DOTPRODUCT a(), b())
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(DOTPRODUCT a(), s$())
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(MIN a(), s$)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(INV a())
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT MATH(COSH "1")
PRINT MM.ERRMSG$
OPTION BASE 1
ON ERROR SKIP
PRINT MATH(SUM empty())
PRINT MM.ERRMSG$
PRINT MATH(MAX c(), i); i; MATH(MIN c(), j); j
