N = 100000
a = 0 : b = 0 : c = 0 : d = 0
FOR i = 1 TO N
  k = i MOD 7
  SELECT CASE k
    CASE 0
      a = a + 1
    CASE 1, 2
      b = b + 1
    CASE 3 TO 5
      c = c + 1
    CASE ELSE
      d = d + 1
  END SELECT
  IF k = 0 THEN
    a = a + 2
  ELSEIF k = 1 THEN
    b = b + 2
  ELSEIF k < 5 THEN
    c = c + 2
  ELSE
    d = d + 2
  ENDIF
NEXT i
PRINT "select"; a; b; c; d
