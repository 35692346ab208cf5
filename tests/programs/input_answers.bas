INPUT "Name"; N$
INPUT "Age", A
INPUT X, Y$
PRINT "Before";
LINE INPUT " line: "; L$
PRINT N$; A * 2; X; "|"; Y$; "|"; L$
