' WEB SCAN prints a line per network, or stores them, each ended by CR LF,
' as a long string
WEB SCAN
DIM s%(30)
WEB SCAN s%()
PRINT LLEN(s%())
PRINT LGETSTR$(s%(), 1, 52); "|"
PRINT LGETBYTE(s%(), 52); LGETBYTE(s%(), 53); LGETBYTE(s%(), 161)
PRINT LGETSTR$(s%(), 109, 52)
' Too small an array, and text after the array
ON ERROR IGNORE
DIM small%(5)
WEB SCAN small%(): PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB SCAN s%() 1: PRINT MM.ERRMSG$: ON ERROR CLEAR
