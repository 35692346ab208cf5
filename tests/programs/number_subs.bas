' SUBs of numbers called from loops: references to a float, an integer, a
' constant and an element, values by expression, a SUB in a single-line IF
' with more of the line after it, a body calling a FUNCTION of numbers,
' and an error raised inside a body, at its own line
DIM a(3), k%(2)
CONST FIXED = 4
s = 0 : i% = 0
FOR r = 1 TO 200
  AddTo s, r MOD 3
  AddTo i%, 0.5
  AddTo FIXED, 1
  AddTo a(r MOD 4), 1
  AddTo k%(1), 1.5
  IF r MOD 50 = 0 THEN AddTo s, 1000 : PRINT "at"; r; s
  Scale s, r
NEXT r
PRINT s; i%; FIXED; a(0); a(1); a(3); k%(1)
t = 3
Square t, t
PRINT t
FOR r = 3 TO 0 STEP -1
  Ratio s, r
  PRINT r; s
NEXT r
END

SUB AddTo(t, v)
  t = t + v
END SUB
SUB Scale(t, n)
  IF n MOD 40 = 0 THEN t = t * 0.5 ELSE t = t + Twice(n)
END SUB
SUB Square(p, q)
  p = p * q
  q = p + 1
END SUB
SUB Ratio(t, d)
  t = 60 / d
END SUB
FUNCTION Twice(x)
  Twice = 2 * x
END FUNCTION
