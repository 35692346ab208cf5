' FLASH RUN puts a slot's program into the code window and runs it; FLASH
' CHAIN runs the next slot with the variables kept
PRINT "code window"
FLASH RUN 1
