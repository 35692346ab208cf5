PRINT "kept"
