N = 200000
DIM v(N - 1), ix%(N - 1), s$(N - 1)
x = 1
FOR i = 0 TO N - 1
  x = (x * 16807) MOD 2147483647
  v(i) = x MOD 100000
  s$(i) = HEX$(x)
NEXT i
SORT v(), ix%()
SORT s$(), , 2
PRINT "sort"; v(0); v(N \ 2); v(N - 1); ix%(0); ix%(N - 1); " "; s$(0); " "; s$(N - 1)
