PRINT "on a board"
