PRINT "one"
