PRINT "start";
A = 1
  ERROR "custom fault"
PRINT "never"
