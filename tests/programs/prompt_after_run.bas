' Commands typed after the run see its globals and call its SUBs
total = 40
PRINT "ran"
SUB Add(n)
  total = total + n
  PRINT "total"; total
END SUB
