' Errors met where a statement runs on into the next: ON ERROR SKIP counts
' each CASE and ELSEIF passed, and a straight loop body reports its line
DIM a(10)
x = 5
ON ERROR SKIP 3
SELECT CASE x
  CASE 1
    PRINT "one"
  CASE "five"
    PRINT "after the skipped CASE"
  CASE 5
    PRINT "five"
END SELECT
PRINT "skipped at"; MM.ERRLINE; " "; MM.ERRMSG$
ON ERROR SKIP 2
IF x = 1 THEN
  PRINT "one"
ELSEIF x / 0 THEN
  PRINT "after the skipped ELSEIF"
ELSEIF x = 5 THEN
  PRINT "five"
ENDIF
PRINT "skipped at"; MM.ERRLINE
ON ERROR ABORT
IF x = 1 THEN
  PRINT "one"
ELSEIF x = 2 THEN
  PRINT "two"
ELSE
  PRINT "else"
ENDIF
FOR j = 1 TO 20
  a(j) = j * 2
NEXT j
