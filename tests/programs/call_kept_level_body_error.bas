' An error inside a FUNCTION's body names the body's line, also when its
' levels were kept from earlier calls of the same recursion
PRINT Down(3, 1)
PRINT Down(5, 0)
PRINT "not reached"
FUNCTION Down(n, d)
  IF n = 0 THEN Down = 1 / d ELSE Down = Down(n - 1, d) + 1
END FUNCTION
