' SELECT CASE with lists, ranges, IS comparisons, CASE ELSE and strings
FOR v = 0 TO 12
  SELECT CASE v
    CASE 1, 3 TO 5
      PRINT v; " list or range"
    CASE IS > 10
      PRINT v; " above ten"
    CASE IS <= 0
      PRINT v; " not positive"
    CASE ELSE
      PRINT v; " else"
  END SELECT
NEXT v
FOR k = 1 TO 2
  SELECT CASE "b" + STR$(k)
    CASE "a" TO "b1"
      PRINT "up to b1"
    CASE ELSE
      SELECT CASE k
        CASE 2
          PRINT "nested two"
      END SELECT
  END SELECT
NEXT k
