PRINT "asking"
INPUT A
PRINT "never"
