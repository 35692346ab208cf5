' Leaving a CASE with EXIT FUNCTION, EXIT SUB, GOTO or RETURN drops its SELECT
FUNCTION Kind$(n)
  SELECT CASE n
    CASE IS < 0
      Kind$ = "negative"
      EXIT FUNCTION
    CASE 0
      Kind$ = "zero"
    CASE ELSE
      Kind$ = "positive"
      EXIT FUNCTION
  END SELECT
END FUNCTION
SUB Visit(n)
  SELECT CASE n
    CASE 1
      EXIT SUB
  END SELECT
END SUB
FOR i = 1 TO 100
  k$ = Kind$(i - 50)
  Visit 1
NEXT
PRINT Kind$(-1); " "; Kind$(0); " "; Kind$(7)
FOR i = 1 TO 100
  SELECT CASE i
    CASE IS > 0
      GOTO again
  END SELECT
  again:
NEXT
FOR i = 1 TO 100
  GOSUB pick
NEXT
PRINT "done"
END
pick:
SELECT CASE i
  CASE IS > 0
    RETURN
END SELECT
RETURN
