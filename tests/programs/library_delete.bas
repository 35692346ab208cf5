' LIBRARY DELETE frees slot 3; the library then needs it back
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$
END SUB
lib
LIBRARY LIST ALL
LIBRARY DELETE
LIBRARY LIST
try "LIBRARY DISK SAVE " + CHR$(34) + "copy.bas" + CHR$(34)
FLASH LIST
FLASH SAVE 3
try "LIBRARY DISK LOAD " + CHR$(34) + "x.bas" + CHR$(34)
FLASH ERASE 3
try "LIBRARY DISK LOAD " + CHR$(34) + "gone.bas" + CHR$(34)
LIBRARY DELETE
PRINT "done"
