PRINT "slot three"
