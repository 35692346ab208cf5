PRINT "game"
