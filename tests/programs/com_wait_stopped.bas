' Stop ends a COM read that waits inside a FUNCTION called from an
' expression, as it ends any other wait there
OPEN "COM2" AS #1
PRINT "waiting"
PRINT "never "; getline$()

FUNCTION getline$()
  LINE INPUT #1, t$
  getline$ = t$
END FUNCTION
