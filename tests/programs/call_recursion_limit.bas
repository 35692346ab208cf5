' Recursion to the deepest level allowed, SUB and FUNCTION
PRINT Depth(64)
Down 64
PRINT "deepest"; deepest
FUNCTION Depth(n)
  IF n > 1 THEN Depth = 1 + Depth(n - 1) ELSE Depth = 1
END FUNCTION
SUB Down(n)
  IF n > deepest THEN deepest = n
  IF n > 1 THEN Down n - 1
END SUB
