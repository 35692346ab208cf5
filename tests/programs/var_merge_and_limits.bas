' VAR SAVE adds to the file, a whole array replaces its old lines, the
' saved variables may need at most 16KB, VAR CLEAR forgets them, and the
' statement's refusals
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$
END SUB
TYPE point
  x AS INTEGER
END TYPE
DIM p AS point
VAR CLEAR
a = 1 : VAR SAVE a
b = 2 : VAR SAVE b
a = 0 : b = 0
VAR RESTORE
PRINT "merged:"; a; b
DIM d(10)
d(3) = 7 : d(8) = 1
VAR SAVE d()
REDIM d(4)
d(1) = 5
VAR SAVE d()
ERASE d
DIM d(20)
VAR RESTORE
PRINT "array:"; BOUND(d()); d(1); d(3)
try "PRINT d(8)"
s1$ = STRING$(4000, "x") : s2$ = s1$ : s3$ = s1$ : s4$ = s1$ : s5$ = s1$
VAR CLEAR
VAR SAVE s1$, s2$, s3$, s4$
try "VAR SAVE s5$"
s1$ = "" : s4$ = ""
VAR RESTORE
PRINT "limit:"; LEN(s1$); LEN(s4$); LEN(s5$)
VAR CLEAR
VAR CLEAR
a = 3
VAR RESTORE
PRINT "cleared:"; a
try "VAR SAVE"
try "VAR SAVE d(1)"
try "VAR SAVE p"
try "VAR SAVE nothing()"
try "VAR SAVE a, nothing"
try "VAR RESTORE 1"
try "VAR KEEP a"
VAR RESTORE
PRINT "nothing saved by a failed list:"; a
