OPTION EXPLICIT
DIM n
n = SIN(1, 2)
GOSUB Nowhere
PRINT "never"
q = 1
X = ((1)
