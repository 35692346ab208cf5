' Strings built in loops, so each statement runs from its kept form too
DIM a$, b$, c$, d$, k, n
DIM m$(2)
m$(1) = "elem"
FOR k = 1 TO 3
  a$ = "item" + STR$(k * 7 - 10) + ","
  b$ = a$ + a$
  c$ = MID$(b$, 5, INSTR(b$, ",") - 5)
  PRINT a$; "|"; b$; "|"; c$; "|"; VAL(c$) + LEN(b$)
  ' the same variable on both sides, and a text added to itself
  d$ = "<" : d$ = d$ + d$ + ">" + d$
  PRINT d$; LEN(d$)
  ' numbers STR$ gives that are not plain whole numbers
  PRINT "x" + STR$(k / 4) + STR$(-k * 1E15) + STR$(1 / 3) + m$(1) + STR$(-0)
  ' a copy keeps its value when the original changes
  c$ = a$ : a$ = a$ + "more" : PRINT c$; " "; a$
NEXT k
' VAL of whole numbers around the plain form's limit, signs, blanks and the rest
FOR k = 1 TO 2
  PRINT VAL("123456789012345"); VAL("-999999999999999"); VAL("1234567890123456789")
  PRINT VAL(" 42 "); VAL("+7"); VAL("007"); VAL("12abc"); VAL("12.5"); VAL("3e2"); VAL("4E"); VAL("-")
  PRINT VAL(""); VAL("&H10"); VAL(CHR$(9) + "8"); VAL("5" + CHR$(0) + "6")
NEXT k
' faults inside a chain: each raised where the chain reaches it
FOR k = 1 TO 2
  n = 5
  ON ERROR SKIP : a$ = "n=" + n : PRINT MM.ERRMSG$
  ON ERROR SKIP : a$ = "s" + STR$("x") : PRINT MM.ERRMSG$
  a$ = "u" + never_set$ + "v" : PRINT a$
  b$ = STRING$(65530, "y")
  ON ERROR SKIP : a$ = b$ + STR$(123456) : PRINT MM.ERRMSG$; LEN(a$)
  ON ERROR SKIP : a$ = b$ + b$ : PRINT MM.ERRMSG$; LEN(a$)
  ON ERROR SKIP : a$ = b$ + "123456" : PRINT MM.ERRMSG$; LEN(a$)
  a$ = b$ + STR$(12345) : PRINT LEN(a$); RIGHT$(a$, 6)
NEXT k
