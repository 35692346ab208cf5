' An endless FUNCTION stops at the runner's deadline, as Stop stops it
PRINT "start"
PRINT Spin(1)
PRINT "not here"
FUNCTION Spin(n)
  DO
  LOOP
END FUNCTION
