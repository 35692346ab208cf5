' A jump to the very next statement still ends a single-line IF; a SUB call
' or GOSUB in one runs the rest of the line when it returns.
n = 0
IF 1 THEN GOTO nextline : PRINT "not printed"
nextline: PRINT "jumped"
SUB DoIt
  PRINT "in DoIt"
END SUB
k = 1
IF k = 1 THEN DoIt : n = n + 1
PRINT "n ="; n
IF k = 1 THEN GOSUB bump : n = n + 10 : PRINT "after gosub"; n
PRINT "n ="; n
END
bump: n = n + 100
RETURN
