N = 1000000
s = 0
FOR i = 1 TO N
  s = s + 1
NEXT i
PRINT "loop"; s
