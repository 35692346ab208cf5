' SELECT CASE run from its compiled CASEs: numbers, strings, IS, TO,
' lists, CASE ELSE, nesting, a FUNCTION in a list, jumps out of a body
FUNCTION Twice(v)
  calls = calls + 1
  Twice = v * 2
END FUNCTION
FUNCTION Kind$(n)
  SELECT CASE n
    CASE IS < 0
      Kind$ = "negative"
    CASE 0
      Kind$ = "zero"
    CASE 1 TO 9, 11
      Kind$ = "small"
    CASE ELSE
      Kind$ = "large"
  END SELECT
END FUNCTION
FOR i = -1 TO 12
  PRINT i; " "; Kind$(i)
NEXT i
FOR i = 1 TO 6
  SELECT CASE i
    CASE Twice(1)
      PRINT "two"
    CASE 3, Twice(2)
      PRINT "three or four"
    CASE IS >= 5
      SELECT CASE i * 10
        CASE 50
          PRINT "fifty"
        CASE ELSE
          PRINT "other"; i * 10
      END SELECT
  END SELECT
NEXT i
PRINT "calls"; calls
FOR e = 1 TO 3
  READ w$
  SELECT CASE w$
    CASE "apple", "pear"
      PRINT w$; " is fruit"
    CASE "a" TO "m"
      PRINT w$; " is early"
    CASE ELSE
      PRINT w$; " is late"
  END SELECT
NEXT e
DATA "pear", "carrot", "zucchini"
n = 0
again:
n = n + 1
SELECT CASE n
  CASE 1, 2
    GOTO again
  CASE 3
    PRINT "left at"; n
END SELECT
x = 2.5
SELECT CASE x
  CASE 2 TO 3 : PRINT "in range"
  CASE ELSE : PRINT "out"
END SELECT
ON ERROR IGNORE
SELECT CASE 1
  CASE "one"
    PRINT "after the error"
  CASE 1
    PRINT "not here"
END SELECT
PRINT MM.ERRMSG$; MM.ERRLINE
ON ERROR ABORT
SELECT CASE "a"
  CASE 2
END SELECT
