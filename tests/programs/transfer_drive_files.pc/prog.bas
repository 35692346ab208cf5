' a program the PC sends
PRINT "from   the PC"   ' its greeting
  REM an indented remark

FOR i = 1 TO 2 :   PRINT  i : NEXT i
