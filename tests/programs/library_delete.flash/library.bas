SUB lib
  PRINT "lib"
END SUB
