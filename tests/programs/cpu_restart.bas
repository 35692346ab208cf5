PRINT "before"
CPU RESTART
PRINT "after"
