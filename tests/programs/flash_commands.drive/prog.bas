PRINT "from the drive"
