N = 300000
s = 0
FOR i = 1 TO N
  x = SIN(i / 1000) * SQR(i) / (1 + i / N)
  s = s + x
NEXT i
PRINT "arith " + STR$(INT(s * 1000))
