' The web server's forms: each usage text, a missing drive A: file, an
' interrupt target that is no SUB or label, TCP with another word; and
' every form given a connection number no request holds does nothing.
DIM b%(10), d%(10)
LONGSTRING APPEND d%(), "data"
ON ERROR IGNORE
WEB TCP READ 1 b%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP SEND 1 d%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT PAGE 1 "index.htm": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT CODE 1 404: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT FILE 1, "a.txt": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP LISTEN: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP STREAM: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT TEXT 1: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP INTERRUPT Nowhere: PRINT MM.ERRMSG$: ON ERROR CLEAR
ON ERROR ABORT
WEB TCP INTERRUPT Serve
' Nothing is open: stale numbers are taken and ignored.
WEB TCP READ 1, b%()
PRINT "read:"; LLEN(b%())
WEB TCP SEND 2, d%()
WEB TRANSMIT CODE 3, 404
WEB TCP CLOSE 1
PRINT "stale numbers: nothing raised"
' A missing drive A: file stops PAGE and FILE whatever the number.
ON ERROR IGNORE
WEB TRANSMIT PAGE 4, "missing.htm": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT FILE 1, "missing.txt", "text/plain": PRINT MM.ERRMSG$: ON ERROR CLEAR
SUB Serve
END SUB
