' The library read at start-up: its SUBs and FUNCTIONs serve the program,
' slot 3 is the library's, and an error inside it names its own line
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$
END SUB
greet "world"
PRINT twice(21)
FLASH SAVE 1
FLASH LIST
try "FLASH SAVE 3"
try "FLASH OVERWRITE 3"
try "FLASH ERASE 3"
try "FLASH RUN 3"
try "FLASH LIST 3"
try "FLASH DISK LOAD 3, " + CHR$(34) + "x.bas" + CHR$(34) + ", O"
FLASH ERASE ALL
FLASH LIST
LIBRARY LIST
LIBRARY DISK SAVE "copy.bas"
OPEN "copy.bas" FOR INPUT AS #1
LINE INPUT #1, first$
CLOSE #1
PRINT "copy: "; first$
try "LIBRARY SAVE"
try "LIBRARY DISK COPY"
try "LIBRARY WIPE"
fail
