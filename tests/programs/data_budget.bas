' All variables together may hold 1 GiB: 200,000 texts of 65,535
' characters would need 26 GB. The store past the budget is refused with
' its element's name and stores nothing; erasing gives the room back.
s$ = STRING$(65535, "x")
DIM a$(200000)
FOR i = 0 TO 200000
  ON ERROR SKIP
  a$(i) = s$
  IF MM.ERRNO THEN EXIT FOR
NEXT
PRINT LEFT$(MM.ERRMSG$, 25); "n"; MID$(MM.ERRMSG$, INSTR(MM.ERRMSG$, ")"))
PRINT i > 8000; i < 8192; LEN(a$(i)); LEN(a$(i - 1))
ERASE a$
DIM b$(10)
b$(1) = s$
PRINT "room again"; LEN(b$(1))
