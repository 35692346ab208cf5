' Whole arrays: by reference into SUBs and FUNCTIONs, REDIM PRESERVE,
' ERASE, an element as a FOR variable
DIM a(4), grid(2, 2), names$(2)
FOR i = 0 TO 4 : a(i) = i * i : NEXT i
Double a()
PRINT a(0); a(1); a(2); a(3); a(4)
FOR y = 0 TO 2
  FOR x = 0 TO 2
    grid(x, y) = x + 10 * y
  NEXT x
NEXT y
PRINT Total(grid()); grid(2, 1)
Name names$(), "n"
PRINT names$(0); names$(1); names$(2)
REDIM PRESERVE a(6)
PRINT a(0); a(4); a(5); a(6)
REDIM PRESERVE a(2)
PRINT a(0); a(1); a(2)
REDIM a(2)
PRINT a(0); a(1); a(2)
FOR a(1) = 1 TO 3
  PRINT a(1);
NEXT a(1)
PRINT
ERASE a
ON ERROR SKIP
PRINT a(0)
PRINT MM.ERRMSG$
DIM a(1) = (5, 6)
PRINT a(0); a(1)
INC a(1), 4
READ a(0)
PRINT a(0); a(1)
DATA 8
' REDIM drops the loop's element; NEXT without a name finds it gone
FOR a(0) = 1 TO 10
  IF a(0) = 2 THEN REDIM a(1)
NEXT
PRINT "not reached"
SUB Double(v())
  LOCAL k
  FOR k = 0 TO 4
    v(k) = v(k) * 2
  NEXT k
END SUB
FUNCTION Total(g())
  LOCAL x, y, t
  FOR y = 0 TO 2
    FOR x = 0 TO 2
      t = t + g(x, y)
    NEXT x
  NEXT y
  g(2, 1) = -1
  Total = t
END FUNCTION
SUB Name(t$(), p$)
  LOCAL k
  FOR k = 0 TO 2
    t$(k) = p$ + STR$(k)
  NEXT k
END SUB
