' The program's web server answers the built-in browser: the request as
' TCP READ gives it (once), a page of drive A: with its fields, a code, a
' reply sent in parts, a text file and a picture, each request on the next
' connection number, 1 to 4 and then 1 again
DIM buf%(64), part%(64)
name$ = "Pico"
WEB TCP INTERRUPT Serve
DO : LOOP UNTIL served = 6
PRINT "served"; served

SUB Serve
  LOCAL cb
  ' Only the open request's number reads anything
  FOR cb = 1 TO 4
    WEB TCP READ cb, buf%()
    IF LLEN(buf%()) > 0 THEN Answer cb
  NEXT
END SUB

SUB Answer(cb)
  LOCAL path$ = LGETSTR$(buf%(), 5, LINSTR(buf%(), " HTTP/") - 5)
  PRINT "connection"; cb; " asks for "; path$
  served = served + 1
  IF served = 1 THEN
    ShowRequest
    WEB TCP READ cb, buf%()
    PRINT "read again:"; LLEN(buf%())
  ENDIF
  SELECT CASE path$
    CASE "/", "/index.html"
      WEB TRANSMIT PAGE cb, "index.html"
    CASE "/parts"
      LONGSTRING CLEAR part%()
      LONGSTRING APPEND part%(), "HTTP/1.1 200 OK" + CHR$(13) + CHR$(10)
      LONGSTRING APPEND part%(), "Content-Type: text/plain" + CHR$(13) + CHR$(10) + CHR$(13) + CHR$(10)
      WEB TCP SEND cb, part%()
      LONGSTRING CLEAR part%()
      LONGSTRING APPEND part%(), "<b>"
      WEB TCP SEND cb, part%()
      ' A stale number adds nothing and closes nothing
      WEB TCP SEND cb MOD 4 + 1, part%()
      WEB TCP CLOSE cb MOD 4 + 1
      WEB TCP CLOSE cb
    CASE "/notes.txt"
      WEB TRANSMIT FILE cb, "notes.txt", "text/plain; charset=utf-8"
    CASE "/pic.png"
      WEB TRANSMIT FILE cb, "pic.png", "image/png"
    CASE ELSE
      WEB TRANSMIT CODE cb, 404
  END SELECT
END SUB

' The request with its line ends shown
SUB ShowRequest
  LOCAL i, c$, line$
  FOR i = 1 TO LLEN(buf%())
    c$ = LGETSTR$(buf%(), i, 1)
    IF c$ = CHR$(13) THEN
      line$ = line$ + "<CR>"
    ELSEIF c$ = CHR$(10) THEN
      PRINT line$; "<LF>"
      line$ = ""
    ELSE
      line$ = line$ + c$
    ENDIF
  NEXT
END SUB
