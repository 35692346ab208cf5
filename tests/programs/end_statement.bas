PRINT "one"
END
PRINT "two"
