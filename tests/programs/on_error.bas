ON ERROR SKIP
ERROR "skipped"
PRINT "after skip"
ON ERROR IGNORE
ERROR "ignored"
X = "text"
PRINT "after ignore"
ON ERROR ABORT
PRINT "abort is back"
ERROR "stops"
PRINT "never"
