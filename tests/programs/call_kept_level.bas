' A SUB and FUNCTIONs called again and again at the same depth, so each
' call finds its level as the last one left it: values, references,
' rounding to an integer parameter and a write-back each time
DIM a(3), k%(1)
CONST FIXED = 4
s = 0 : i% = 0
FOR r = 1 TO 3
  AddTo s, r
  AddTo a(r), r * 10
  AddTo (s), 1000
  AddTo s + 0, 1000
  AddTo FIXED, 1
  AddTo i%, 0.5
  AddTo k%(1), 1.5
NEXT r
PRINT s; a(1); a(2); a(3); FIXED; i%; k%(1)
FOR r = 1 TO 4
  PRINT Half%(r + 0.5); Twice(r); Twice(Twice(r));
NEXT r
PRINT
t = 1
FOR r = 1 TO 3 : Bump t, t : NEXT r
PRINT t
FOR r = 1 TO 3 : PRINT Named$("n" + STR$(r)); : NEXT r
PRINT
SUB AddTo(t, v)
  t = t + v
END SUB
SUB Bump(p, q)
  p = p + 1
  q = q * 2
END SUB
FUNCTION Half%(a%)
  Half% = a%
END FUNCTION
FUNCTION Twice(x)
  Twice = x * 2
END FUNCTION
FUNCTION Named$(n$)
  Named$ = "<" + n$ + ">"
END FUNCTION
