' Symbolic links in the drive folder that lead out of it are refused for
' every use, and FILES and DIR$ do not list them
FILES
ON ERROR SKIP 1
OPEN "passwd.txt" FOR INPUT AS #1
PRINT MM.ERRMSG$
ON ERROR SKIP 1
OPEN "OUT/tmp/made-by-a-program.txt" FOR OUTPUT AS #1
PRINT MM.ERRMSG$
ON ERROR SKIP 1
COPY "own.txt" TO "out/tmp/copied.txt"
PRINT MM.ERRMSG$
ON ERROR SKIP 1
CHDIR "out/etc"
PRINT MM.ERRMSG$; " "; CWD$
ON ERROR SKIP 1
FILES "out/*"
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT DIR$("out/etc/*")
PRINT MM.ERRMSG$
ON ERROR SKIP 1
PRINT MM.INFO(FILESIZE "passwd.txt")
PRINT MM.ERRMSG$
ON ERROR SKIP 1
KILL "passwd.txt"
PRINT MM.ERRMSG$
OPEN "own.txt" FOR INPUT AS #1
LINE INPUT #1, a$
PRINT a$
