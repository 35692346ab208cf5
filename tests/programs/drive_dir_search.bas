' DIR$ hands out a search's names one by one, then "" for good; FILE,
' DIR and ALL choose the kind; "*.*" matches names with or without a dot
FOR i = 1 TO 3
  OPEN "Prog" + STR$(i) + ".BAS" FOR OUTPUT AS #1
  CLOSE #1
NEXT
OPEN "README" FOR OUTPUT AS #1
CLOSE #1
MKDIR "lib"
MKDIR "lib/sub.bas"
OPEN "lib/inner.bas" FOR OUTPUT AS #1
CLOSE #1
n$ = DIR$("*.bas")
DO WHILE n$ <> ""
  PRINT "file "; n$
  n$ = DIR$()
LOOP
PRINT "[" + DIR$ + "][" + DIR$() + "]"
PRINT DIR$("*", DIR); " "; DIR$()
PRINT DIR$("*.*", ALL); " "; DIR$(); " "; DIR$(); " "; DIR$(); " "; DIR$(); " "; DIR$(); "."
PRINT DIR$("lib/*.bas", ALL); " "; DIR$(); " "; DIR$(); "."
CHDIR "lib"
PRINT DIR$("../prog?.bas"); " "; DIR$("A:/*", DIR); " "; DIR$("\lib\S*", DIR)
FILES "../r*"
ON ERROR SKIP 1
PRINT DIR$("*", FOLDERS)
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT DIR$("*", DIR
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT DIR$("b:/*")
PRINT MM.ERRMSG$
PRINT "[" + DIR$("nothing/*") + "]"
