' UDP SEND is logged as the program sent it (no latency, no loss): a line
' break or a backslash in the data is written escaped, so the line stays
' one line. UDP INTERRUPT names a SUB or label of the program
WEB UDP INTERRUPT OnPacket
WEB UDP SEND "192.168.1.20", 5005, "ping"
WEB UDP SEND "192.168.1.21"
WEB UDP SEND "192.168.1.22", 7.5, "two" + CHR$(13) + CHR$(10) + "lines\n"
ON ERROR IGNORE
WEB UDP INTERRUPT Missing: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB UDP INTERRUPT OnPacket, 1: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB UDP SEND "h", 1, "d", 2: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB UDP LISTEN: PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT "sent"
SUB OnPacket
  PRINT MM.ADDRESS$; " "; MM.MESSAGE$
END SUB
