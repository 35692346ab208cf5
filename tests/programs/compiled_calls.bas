' SUB and FUNCTION calls from compiled statements: values, references,
' elements, recursion, a SUB from a single-line IF, GOSUB, LOCAL and STATIC
FUNCTION Fib(n)
  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)
END FUNCTION
SUB AddTo(t, v)
  t = t + v
END SUB
SUB Swap(p, q)
  LOCAL r
  r = p : p = q : q = r
END SUB
FUNCTION Counter()
  STATIC k
  k = k + 1
  Counter = k
END FUNCTION
SUB Show(label$, v)
  PRINT label$; v
END SUB
FUNCTION Both$(a$, n%)
  Both$ = a$ + STR$(n%)
  a$ = "changed"
  n% = n% * 2
END FUNCTION
PRINT Fib(15)
s = 0
FOR i = 1 TO 20
  AddTo s, i MOD 4
NEXT i
PRINT "s"; s
DIM d(3)
d(1) = 5 : d(2) = 9
Swap d(1), d(2)
PRINT d(1); d(2)
x = 1 : y = 2
Swap x, y
PRINT x; y
AddTo x + 0, 100
PRINT "x"; x
FOR i = 1 TO 3 : PRINT Counter(); : NEXT i
PRINT
w$ = "word" : m% = 21
PRINT Both$(w$, m%); " "; w$; m%
PRINT Both$((w$), (m%)); " "; w$; m%
FOR i = 1 TO 4
  IF i MOD 2 = 0 THEN Show "even", i : PRINT "after even"; i ELSE GOSUB odd : PRINT "after odd"; i
NEXT i
CALL Show("called", 3)
Show("bracketed", 4)
PRINT Fib(Fib(6))
ON ERROR SKIP
Show "only"
PRINT MM.ERRMSG$
PRINT "deep"; Deep(1)
END
odd:
PRINT "odd"; i
RETURN
FUNCTION Deep(n)
  IF n >= 60 THEN Deep = n ELSE Deep = Deep(n + 1)
END FUNCTION
