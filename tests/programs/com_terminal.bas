' COM1 with the Serial Terminal at the other end: lines sent are logged,
' lines typed there are read; a read that waits re-runs only itself
OPEN "COM1:9600" AS #1
PRINT #1, "hello"
PRINT #1, "AB";
PRINT #1, "C"
PRINT #1, "two" + CHR$(10) + CHR$(13) + "x";
LINE INPUT #1, a$
PRINT "got "; a$
INPUT #1, n, w$
PRINT n; " "; w$
PRINT LOF(#1); LOC(#1); EOF(#1)
IF bump() THEN PRINT "before": LINE INPUT #1, b$: PRINT "after "; b$
PRINT "conditions:"; count
PRINT "fn "; getline$()
EXECUTE "LINE INPUT #1, e$"
PRINT "execute "; e$
PAUSE 1500
PRINT "["; INPUT$(3, #1); "]"; LOC(#1)
PRINT "["; INPUT$(10, #1); "]"; EOF(#1)
ON ERROR SKIP 1
OPEN "com1" AS #2
PRINT MM.ERRMSG$
ON ERROR SKIP 1
OPEN "COM2" FOR INPUT AS #2
PRINT MM.ERRMSG$
ON ERROR SKIP 1
SEEK #1, 1
PRINT MM.ERRMSG$
OPEN "COM2" AS #2
PRINT #2, "on two"
CLOSE #1, #2
END

FUNCTION bump()
  count = count + 1
  bump = 1
END FUNCTION

FUNCTION getline$()
  LINE INPUT #1, t$
  getline$ = t$
END FUNCTION
