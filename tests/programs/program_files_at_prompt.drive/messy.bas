' heading comment
   REM a remark line
PRINT "a  'b"   ,   1   ' trailing
		x  =  2 : REM stays

REMARK = 3
REM
  PRINT   x
