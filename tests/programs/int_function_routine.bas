' A FUNCTION that is also an interrupt routine: entered by the interrupt it
' has no result, so assigning its name must not reach any other variable
SETTICK 10, Tick, 1
FOR i = 1 TO 3
  PRINT Tick(0);
  PAUSE 25
NEXT
SETTICK 0, 0, 1
PRINT
PRINT "k stayed 0:"; total = 0; " interrupts ran:"; runs > 0
FUNCTION Tick(k)
  runs = runs + 1
  Tick = 7
  total = total + k
END FUNCTION
