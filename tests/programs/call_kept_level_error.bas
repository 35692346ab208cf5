' A call that binds a string to a number parameter, after the same
' FUNCTION kept its level from earlier calls: the error is the calling line's
FOR r = 1 TO 3
  PRINT Twice(r);
NEXT r
PRINT
v$ = "x"
PRINT Twice(2)
PRINT Twice(v$)
PRINT "not reached"
FUNCTION Twice(x)
  Twice = x * 2
END FUNCTION
