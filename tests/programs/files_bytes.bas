' Every character code 0 to 255 comes back as written, one byte each;
' LINE INPUT # ends a line at CR, LF, CR LF or NUL and keeps the rest
OPEN "all.bin" FOR OUTPUT AS #1
FOR i = 0 TO 255
  PRINT #1, CHR$(i);
NEXT
CLOSE #1
OPEN "all.bin" FOR INPUT AS #1
PRINT LOF(#1)
s$ = INPUT$(1000000000, #1)
PRINT LEN(s$); EOF(#1); LOC(#1)
bad = 0
FOR i = 0 TO 255
  IF ASC(MID$(s$, i + 1, 1)) <> i THEN bad = bad + 1
NEXT
PRINT "different:"; bad
PRINT "after the end: ["; INPUT$(5, #1); "]"
CLOSE #1
OPEN "lines.txt" FOR OUTPUT AS #2
PRINT #2, "cr" + CHR$(13) + "lf" + CHR$(10) + "crlf" + CHR$(13) + CHR$(10);
PRINT #2, "nul" + CHR$(0) + "lfcr" + CHR$(10) + CHR$(13) + "high" + CHR$(233) + CHR$(255) + "|last";
CLOSE #2
OPEN "lines.txt" FOR INPUT AS #2
DO WHILE NOT EOF(#2)
  LINE INPUT #2, l$
  PRINT LEN(l$); " ["; l$; "]"
LOOP
CLOSE #2
