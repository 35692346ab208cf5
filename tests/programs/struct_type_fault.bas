' A TYPE that uses a TYPE not defined before it stops the run before it
' starts, reported at the member's line
PRINT "not reached"
TYPE outer
  id AS INTEGER
  inner AS later
END TYPE
