' STATIC run again inside a loop of the same call keeps its value
SUB Count
  FOR j = 1 TO 3
    STATIC total = 100
    total = total + 1
  NEXT
  PRINT "total"; total
END SUB
Count
Count
