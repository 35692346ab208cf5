OPEN "log.txt" FOR APPEND AS #1
PRINT #1, "greet " + MM.CMDLINE$
CLOSE #1
PRINT "hello "; MM.CMDLINE$
