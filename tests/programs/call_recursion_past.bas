' One call past the limit stops the run
PRINT "start"
PRINT Depth(65)
PRINT "not reached"
FUNCTION Depth(n)
  IF n > 1 THEN Depth = 1 + Depth(n - 1) ELSE Depth = 1
END FUNCTION
