' All arrays together may hold 16777216 elements; an array past that is
' not made, and erasing one gives its room back
DIM big(16000000)
big(16000000) = 3
ON ERROR SKIP
DIM more(1000000)
PRINT MM.ERRMSG$
ON ERROR SKIP
more(1) = 1
PRINT MM.ERRMSG$
DIM more(700000)
PRINT "both"; big(16000000); more(700000)
ON ERROR SKIP
REDIM PRESERVE big(16100000)
PRINT MM.ERRMSG$; big(16000000)
ERASE more
REDIM PRESERVE big(16100000)
PRINT "grown"; big(16000000)
Pass big()
PRINT "not reached"
SUB Pass(b())
  PRINT "not entered"
END SUB
