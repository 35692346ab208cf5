' Arguments by reference and by value
CONST LIMIT = 10
DIM a(3), b%(2)
x = 1 : s$ = "a"
Change x, s$
PRINT x; " "; s$
Change (x), s$ + "!"
PRINT x; " "; s$
a(2) = 5
Change a(2), s$
PRINT a(2)
Change LIMIT, "z"
PRINT LIMIT
Twice x + 1, 3
PRINT x
Fill a()
PRINT a(0); a(1); a(2); a(3)
Half b%()
PRINT b%(0); b%(1); b%(2)
y = 7
PRINT Swap(y); y
SUB Change(n, t$)
  n = n + 10
  t$ = t$ + "b"
END SUB
SUB Twice(p, q)
  p = p * 2
END SUB
SUB Fill(v())
  LOCAL i
  FOR i = 0 TO 3
    v(i) = i * i
  NEXT
END SUB
SUB Half(w%())
  w%(1) = 7 / 2
  w%(2) = 2.5
END SUB
FUNCTION Swap(k)
  Swap = k
  k = -k
END FUNCTION
