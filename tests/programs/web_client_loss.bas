' At full packet loss no time server answers and no TCP reply comes back;
' the clock and the reply buffer stay as they were
DIM buf%(20)
LONGSTRING APPEND buf%(), "before"
PAUSE 100
ON ERROR IGNORE
WEB NTP 1: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB NTP 1, "time.example": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB OPEN TCP CLIENT "api.example.com", 80
PRINT "open"; MM.ERRNO
WEB TCP CLIENT REQUEST "GET /", buf%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
LONGSTRING PRINT buf%()
