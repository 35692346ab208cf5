' FUNCTIONs of numbers called again and again: recursion, two parameters,
' a sign and brackets around calls, an IF without ELSE, a parameter
' assigned, a call passed a variable by name, a FUNCTION that is not one of
' numbers, OPTION DEFAULT changed between calls (a name without $ a text
' under STRING), and the errors their
' bodies raise, each at its own line
FOR r = 1 TO 2
  PRINT Fib(15); Hyp(3, 4); Twice(-(2 + Fib(3))); Clamp(12); Clamp(-3); Clamp(5)
  n = 6 : PRINT Fib(n); n; Sum3(1, 2, Sum3(3, 4, 5)); Named$(r)
NEXT r
PRINT Deep(40)
OPTION DEFAULT INTEGER
PRINT Twice(1.25); Fib(10)
OPTION DEFAULT STRING
w = "abcd"
FOR r% = 1 TO 2
  n% = Size((w))
  PRINT n%;
NEXT
PRINT
OPTION DEFAULT FLOAT
PRINT Twice(1.25)
ON ERROR IGNORE
PRINT Half(0)
PRINT MM.ERRMSG$; " at"; MM.ERRLINE
PRINT Deep(70)
PRINT MM.ERRMSG$; " at"; MM.ERRLINE
PRINT Nest(5)
PRINT MM.ERRMSG$; " at"; MM.ERRLINE
ON ERROR ABORT
PRINT Fib(12)
TRACE LIST 6
END

FUNCTION Fib(n)
  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)
END FUNCTION
FUNCTION Hyp(a, b)
  a = a * a
  Hyp = SQR(a + b * b)
END FUNCTION
FUNCTION Twice(x)
  Twice = 2 * x
END FUNCTION
FUNCTION Clamp(v)
  Clamp = v
  IF v > 10 THEN Clamp = 10
  IF v < 0 THEN Clamp = 0
END FUNCTION
FUNCTION Sum3(p, q, s)
  Sum3 = p + q + s
END FUNCTION
FUNCTION Named$(k)
  Named$ = "#" + STR$(Twice(k))
END FUNCTION
FUNCTION Deep(d)
  IF d = 0 THEN Deep = 0 ELSE Deep = 1 + Deep(d - 1)
END FUNCTION
FUNCTION Size(t) AS INTEGER
  Size = LEN(t)
END FUNCTION
FUNCTION Half(h)
  Half = Twice(h) / h
END FUNCTION
FUNCTION Nest(k)
  IF k = 0 THEN Nest = 1 ELSE Nest = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((Nest(k - 1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))) + 1
END FUNCTION
