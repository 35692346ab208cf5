PRINT "café"
END