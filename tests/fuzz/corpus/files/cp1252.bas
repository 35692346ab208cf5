PRINT "été"
