' LINPUT appends what it reads from a drive file to a long string, no
' more than the file holds and never past the array's room; LONGSTRING
' PRINT # writes one to a file
OPEN "linput.txt" FOR OUTPUT AS #1
PRINT #1, "first line"
PRINT #1, "second";
CLOSE #1
DIM s%(4), r%(1)
OPEN "linput.txt" FOR INPUT AS #1
PRINT LINPUT(s%(), #1, 5); LLEN(s%())
LONGSTRING PRINT s%()
PRINT LINPUT(s%(), 1, 100); LLEN(s%())
PRINT LGETBYTE(s%(), 10); LGETBYTE(s%(), 11)
PRINT LGETSTR$(s%(), 13, 6)
PRINT LINPUT(s%(), #1, 10)
CLOSE #1
OPEN "linput.txt" FOR INPUT AS #2
ON ERROR SKIP : PRINT LINPUT(r%(), #2, 9) : PRINT MM.ERRMSG$
PRINT LLEN(r%())
PRINT LINPUT(r%(), #2, 0); LINPUT(r%(), #2, -5)
CLOSE #2
ON ERROR SKIP : PRINT LINPUT(s%(), #2, 1) : PRINT MM.ERRMSG$
ON ERROR SKIP : PRINT LINPUT(s%(), #11, 1) : PRINT MM.ERRMSG$
OPEN "COM1:9600" AS #3
ON ERROR SKIP : PRINT LINPUT(s%(), #3, 1) : PRINT MM.ERRMSG$
CLOSE #3
OPEN "out.txt" FOR OUTPUT AS #1
LONGSTRING PRINT #1, s%()
LONGSTRING PRINT #1, s%();
ON ERROR SKIP : LONGSTRING PRINT #1 s%() : PRINT MM.ERRMSG$
CLOSE #1
OPEN "out.txt" FOR INPUT AS #1
LINE INPUT #1, a$
PRINT a$; LOF(#1)
CLOSE #1
