' the library
FUNCTION twice(x)
  twice = 2 * x
END FUNCTION
SUB greet(name$)
  PRINT "hello "; name$
END SUB
SUB fail
  ERROR "from the library"
END SUB
