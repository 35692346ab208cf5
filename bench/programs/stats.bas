N = 200000
DIM v(N - 1), w(N - 1)
x = 1
FOR i = 0 TO N - 1
  x = (x * 16807) MOD 2147483647
  v(i) = x MOD 1000
NEXT i
MATH SCALE v(), 2, w()
MATH ADD w(), -1, w()
MATH CLAMP w(), 100, 1800, w()
s = MATH(SUM w())
d = MATH(DOTPRODUCT v(), w())
m = MATH(MEDIAN v()) * 2
hi = MATH(MAX w(), at)
sd = INT(MATH(SD v()) * 1000)
mg = INT(MATH(MAGNITUDE v()))
PRINT "stats"; s; d; m; hi; at; sd; mg
