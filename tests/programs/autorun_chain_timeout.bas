' Each restart runs the program again in the same invocation; it counts
' its runs on drive A: and after the third one loops until the deadline
OPTION AUTORUN ON
n = 0
IF MM.INFO(BOOT) = "Restart" THEN
  OPEN "count.txt" FOR INPUT AS #1
  LINE INPUT #1, a$
  CLOSE #1
  n = VAL(a$)
ENDIF
n = n + 1
OPEN "count.txt" FOR OUTPUT AS #1
PRINT #1, n
CLOSE #1
PRINT "run"; n
IF n < 3 THEN CPU RESTART
DO
LOOP
