' GOSUB / RETURN, ON n GOTO and ON n GOSUB with out-of-range n
GOSUB greet
FOR n = 0 TO 3
  ON n GOSUB one, two
  PRINT "after on"; n
NEXT
ON 2 GOTO first, second
first: PRINT "not here"
second: PRINT "second target"
IF 1 THEN GOSUB greet : PRINT "rest of the line"
PRINT "back after the line"
END
greet: PRINT "hello"
RETURN
one: PRINT "one"
RETURN
two: PRINT "two"
RETURN
