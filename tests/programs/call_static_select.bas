' STATIC across calls and EXIT FUNCTION from inside SELECT CASE
FOR i = 1 TO 5
  PRINT Counter();
NEXT
PRINT
FOR i = 1 TO 200
  total = total + Kind(i MOD 4)
NEXT
PRINT "total"; total
PRINT Kind(0); Kind(1); Kind(2); Kind(3)
FUNCTION Counter()
  STATIC calls
  calls = calls + 1
  Counter = calls
END FUNCTION
FUNCTION Kind(n)
  SELECT CASE n
    CASE 0
      Kind = 100
      EXIT FUNCTION
    CASE 1, 2
      SELECT CASE n
        CASE 1
          Kind = 10
          EXIT FUNCTION
      END SELECT
      Kind = 1
    CASE ELSE
      Kind = 0
  END SELECT
END FUNCTION
