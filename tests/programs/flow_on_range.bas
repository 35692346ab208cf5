' ON n with n below 1 or above the number of targets goes on after ON
FOR n = -1 TO 4
  ON n GOTO a, b, c
  PRINT n; " none"
  GOTO nxt
  a: PRINT n; " a"
  GOTO nxt
  b: PRINT n; " b"
  GOTO nxt
  c: PRINT n; " c"
  nxt:
NEXT
ON 2.5 GOSUB a2, b2, c2
PRINT "back"
END
a2: PRINT "a2" : RETURN
b2: PRINT "b2"
RETURN
c2: PRINT "c2 (2.5 rounds half away)"
RETURN
