' Stop ends a run while a TEMPR( ) waits for its conversion, at once: the
' statement it is in never ends
PRINT "waiting"
PRINT "never"; TEMPR(GP4, 1000)
