' VAL, INPUT and READ turn a text into a number the same way
DATA NaN, Infinity, -Infinity, 1e999, 1.5e3, .5, -0
FOR i = 1 TO 7
  READ r
  INPUT t$, n
  PRINT t$; ":"; VAL(t$); n; r
NEXT
INPUT t$, n
PRINT t$; ":"; VAL(t$); n
DATA nan
READ r
