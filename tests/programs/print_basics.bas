' Separators, TAB, @ and pending lines
PRINT 1; 2
PRINT -1
PRINT "A", "B"
PRINT
PRINT "X";
PRINT "Y"
PRINT TAB(5) "A"
PRINT "ABCDEF" TAB(3) "G"
? "short"; : PRINT " form"
PRINT "abcdef"
PRINT @(8, 96) "X"
PRINT "tail";
