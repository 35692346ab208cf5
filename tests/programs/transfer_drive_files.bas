' Transfers of drive A: files from a running program: SEND copies a file
' to the PC unchanged, RECEIVE copies one back, CRUNCH writes the crunched
' text, ZMODEM RECEIVE takes several files into a folder under their own
' names; Cancel changes nothing; program memory is only for the prompt.
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$
END SUB
SUB show(name$)
  LOCAL t$
  OPEN name$ FOR INPUT AS #1
  t$ = INPUT$(200, #1)
  CLOSE #1
  PRINT name$; ":"; LEN(t$); " bytes";
  FOR k = 1 TO LEN(t$)
    PRINT " "; HEX$(ASC(MID$(t$, k, 1)), 2);
  NEXT k
  PRINT
END SUB
q$ = CHR$(34)
OPEN "data.txt" FOR OUTPUT AS #1
PRINT #1, "hello"
CLOSE #1
XMODEM SEND "data.txt"
YMODEM RECEIVE "back.txt"
show "back.txt"
ZMODEM S "back.txt"
XMODEM R "again.txt"
show "again.txt"
YMODEM CRUNCH "crunched.bas"
show "crunched.bas"
MKDIR "logs"
ZMODEM RECEIVE "logs/*"
CHDIR "logs"
show "a.txt"
show "b.txt"
CHDIR "/"
ZMODEM C "*"
show "prog.bas"
XMODEM SEND "data.txt"
XMODEM R "data.txt"
ZMODEM RECEIVE "logs/*"
show "data.txt"
try "XMODEM SEND"
try "YMODEM RECEIVE"
try "ZMODEM C"
try "XMODEM SEND " + q$ + "missing.txt" + q$
try "YMODEM RECEIVE " + q$ + "*" + q$
try "XMODEM R " + q$ + "logs/*" + q$
try "ZMODEM SEND " + q$ + "*" + q$
try "ZMODEM X"
try "XMODEM"
try "YMODEM SEND " + q$ + "data.txt" + q$ + " extra"
try "XMODEM SEND " + q$ + "B:/data.txt" + q$
try "ZMODEM RECEIVE " + q$ + "B:/*" + q$
FILES
FILES "logs/*"
