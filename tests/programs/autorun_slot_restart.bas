' OPTION AUTORUN 2 restarts into flash slot 2, which replaces the program
' in the code window; the program typed afterwards lists it
OPTION AUTORUN 2
PRINT "first run"
CPU RESTART
