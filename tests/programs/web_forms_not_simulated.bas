' The web server's WEB forms are refused as not simulated yet, the
' sub-command named, by the check and by the run; TCP CLIENT is carried out
DIM b%(10)
ON ERROR IGNORE
WEB TCP INTERRUPT Serve: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TRANSMIT CODE 1, 404: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB TCP CLIENT REQUEST "GET /", b%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
SUB Serve
END SUB
