' On a board that is not a WebMite the browser reaches nothing
PAUSE 1500
PRINT "done"
