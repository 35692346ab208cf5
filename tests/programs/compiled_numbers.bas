' Numeric expressions of compiled statements: the same values and errors
' as read from the text
a = 7 : b = 2 : c% = 0
PRINT a / b; a \ b; a MOD b; a ^ b; -a MOD b; a << b; a >> 1; a AND 3; a OR 8; a XOR 5
PRINT NOT 0; NOT a; a = 7; a <> 7; a < b; a >= b; (a + b) * (a - b); 2 ^ -1
c% = 2.5 : PRINT c%;
c% = -2.5 : PRINT c%;
c% = a / b : PRINT c%
PRINT INT(-2.5); FIX(-2.5); CINT(2.5); ABS(-3); SGN(-4); SQR(16); SIN(0); COS(0); EXP(0); LOG(1)
DIM v(5), m%(2, 3)
FOR i = 0 TO 5 : v(i) = i * i : NEXT i
FOR i = 0 TO 2 : FOR j = 0 TO 3 : m%(i, j) = i * 10 + j + 0.5 : NEXT j : NEXT i
PRINT v(5); v(2.4); v(v(1) + 1); m%(2, 3); m%(1, 0)
s = 0
FOR i = 10 TO 1 STEP -3 : s = s + i : NEXT i
PRINT "sum"; s; i
FOR k = 1 TO 0 : PRINT "never" : NEXT k
PRINT "k"; k
x$ = "text"
ON ERROR IGNORE
y = 1 / 0 : PRINT MM.ERRMSG$
y = 5 MOD 0 : PRINT MM.ERRMSG$
y = SQR(-1) : PRINT MM.ERRMSG$
y = LOG(0) : PRINT MM.ERRMSG$
y = x$ + 1 : PRINT MM.ERRMSG$
y = 1 + x$ : PRINT MM.ERRMSG$
y = v(6) : PRINT MM.ERRMSG$
y = v(1, 1) : PRINT MM.ERRMSG$
y = m%(3, 0) : PRINT MM.ERRMSG$
v(-1) = 3 : PRINT MM.ERRMSG$
y = 1 << 64 : PRINT MM.ERRMSG$
x$ = 5 : PRINT MM.ERRMSG$
z = "five" : PRINT MM.ERRMSG$
ON ERROR ABORT
PRINT "undeclared reads"; nothing; nothing$; "."
CONST limit = 3
ON ERROR SKIP
limit = 4
PRINT MM.ERRMSG$; limit
t = 0
FOR i = 1 TO 100
  IF i MOD 7 = 0 THEN t = t + i ELSE IF i MOD 11 = 0 THEN t = t - i
NEXT i
PRINT "t"; t
i = 0
DO WHILE i < 5 : i = i + 2 : LOOP
PRINT "i"; i
DO : i = i - 1 : LOOP UNTIL i <= 0
PRINT "i"; i
WHILE i < 3 : i = i + 1 : WEND
PRINT "i"; i
PRINT "last"; 1 / 0
