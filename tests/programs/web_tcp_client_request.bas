' TCP CLIENT REQUEST needs an open client; the reply is the Network
' Messages window's box, stored as a long string with CR LF line ends
DIM buf%(100), small%(2)
ON ERROR IGNORE
WEB TCP CLIENT REQUEST "GET /", buf%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB OPEN TCP CLIENT "api.example.com", 80
nl$ = CHR$(13) + CHR$(10)
WEB TCP CLIENT REQUEST "GET /weather HTTP/1.1" + nl$ + "Host: api.example.com" + nl$ + nl$, buf%(), 5000
PRINT LLEN(buf%()); LGETBYTE(buf%(), 15); LGETBYTE(buf%(), 16)
PRINT LGETSTR$(buf%(), 52, 29)
' A huge first line shows its first 200 characters in the log
WEB TCP CLIENT REQUEST STRING$(250, "q") + nl$, buf%()
' A reply larger than the buffer is refused by the long string
WEB TCP CLIENT REQUEST "GET /", small%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP CLIENT REQUEST "GET /": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP CLIENT REQUEST "GET /", buf%(), 1 more: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP CLIENT FETCH "GET /", buf%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
' CLOSE is lenient and logs only an open client
WEB CLOSE TCP CLIENT
WEB CLOSE
PRINT "closed"; MM.ERRNO
WEB TCP CLIENT REQUEST "GET /", buf%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB OPEN TCP CLIENT "10.0.0.9"
WEB OPEN TCP CLIENT "10.0.0.9", 80 more: PRINT MM.ERRMSG$: ON ERROR CLEAR
