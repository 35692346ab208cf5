PRINT "second"; x; " "; s$; " "; MM.CMDLINE$
