N = 1
total = 0
FOR r = 1 TO N
  total = total + fib(24)
NEXT r
s = 0
FOR i = 1 TO N * 50000
  addto s, i MOD 10
NEXT i
PRINT "calls"; total; s
END

FUNCTION fib(n)
  IF n < 2 THEN fib = n ELSE fib = fib(n - 1) + fib(n - 2)
END FUNCTION

SUB addto(t, v)
  t = t + v
END SUB
