' The three flash slots: SAVE refuses a slot in use, OVERWRITE replaces it,
' slot numbers round half away from zero, ERASE and DISK LOAD, and the
' forms that refuse
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$
END SUB
FLASH LIST
FLASH SAVE 1
try "FLASH SAVE 1"
FLASH OVERWRITE 1
FLASH SAVE 2.5
FLASH LIST
FLASH LIST 3, ALL
try "FLASH LIST 2"
try "FLASH RUN 2"
try "FLASH LOAD 1"
try "FLASH LOAD IMAGE 1"
try "FLASH ERASE 4"
try "FLASH ERASE 0.4"
try "FLASH UF2"
try "FLASH WIPE 1"
try "FLASH SAVE 1 2"
try "FLASH DISK 1"
try "FLASH DISK LOAD 2 " + CHR$(34) + "prog.bas" + CHR$(34)
try "FLASH DISK LOAD 2, " + CHR$(34) + "gone.bas" + CHR$(34)
try "FLASH DISK LOAD 3, " + CHR$(34) + "prog.bas" + CHR$(34)
try "FLASH DISK LOAD 3, " + CHR$(34) + "prog.bas" + CHR$(34) + ", X"
FLASH DISK LOAD 2, "prog.bas"
FLASH DISK LOAD 3, "prog.bas", O
FLASH LIST
FLASH ERASE 1
FLASH ERASE 1
FLASH LIST
OPEN "list.txt" FOR OUTPUT AS #2
FLASH LIST #2
FLASH LIST #2, 2
LIBRARY LIST ALL #2
CLOSE #2
OPEN "list.txt" FOR INPUT AS #2
DO WHILE NOT EOF(#2)
  LINE INPUT #2, l$
  PRINT "file: "; l$
LOOP
CLOSE #2
FLASH ERASE ALL
FLASH LIST
