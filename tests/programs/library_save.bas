' LIBRARY SAVE crunches the program into the library and clears the code
' window; slot 3 is the library's from then on
SUB hello
  PRINT "hello from the library"   ' a comment the crunch takes out
END SUB
PRINT "ready"
