' Paths that try to leave drive A: stay inside it or are refused: ".."
' stops at the root, "/" and "\" start at the root, and a ":" past A:
' or a control character is refused before anything is made
MKDIR "deep"
CHDIR "deep"
OPEN "../../../../up.txt" FOR OUTPUT AS #1
PRINT #1, "stays"
CLOSE #1
OPEN "\root.txt" FOR OUTPUT AS #1
CLOSE #1
OPEN "A:/deep/../../abs.txt" FOR OUTPUT AS #1
CLOSE #1
COPY "/up.txt" TO "..\..\copied.txt"
MKDIR "/../../made"
PRINT CWD$
CHDIR "../../.."
PRINT CWD$
FILES
FILES "../../*.txt"
PRINT DIR$("../../../*", ALL); " "; DIR$(); " "; DIR$()
DIM bad$(7)
bad$(1) = "C:\windows\x.txt"
bad$(2) = "a:b:c.txt"
bad$(3) = "name" + CHR$(0) + ".txt"
bad$(4) = "line" + CHR$(10) + "feed.txt"
bad$(5) = "tab" + CHR$(9)
bad$(6) = "deep/x" + CHR$(127)
bad$(7) = "B:\x.txt"
FOR i = 1 TO 7
  ON ERROR SKIP 1
  OPEN bad$(i) FOR OUTPUT AS #2
  PRINT i; " "; MM.ERRMSG$
NEXT
ON ERROR SKIP 1
MKDIR "x:y"
PRINT MM.ERRMSG$
ON ERROR SKIP 1
FILES "c:*"
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT DIR$("/deep/a:*")
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT MM.INFO(EXISTS FILE "q:" + CHR$(1))
PRINT MM.ERRMSG$
FILES "*.*"
