N = 100000
t = 0
FOR i = 1 TO N
  a$ = "item" + STR$(i) + ","
  b$ = a$ + a$
  p = INSTR(b$, ",")
  c$ = MID$(b$, 5, p - 5)
  t = t + VAL(c$) + LEN(b$)
NEXT i
PRINT "strings"; t
