x = 42
s$ = "kept"
PRINT "first"
CHAIN "second", "next"
PRINT "never"
