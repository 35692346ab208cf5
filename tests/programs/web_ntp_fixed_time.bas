' WEB NTP sets the simulated clock from the time server's fixed answer
' (NTPTime in the settings) shifted by the offset in hours
WEB NTP 1
PRINT DATE$; " "; LEFT$(TIME$, 5)
WEB NTP -12
PRINT DATE$; " "; LEFT$(TIME$, 5)
WEB NTP 14, "time.example"
PRINT DATE$; " "; LEFT$(TIME$, 5)
WEB NTP 5.5
PRINT DATE$; " "; LEFT$(TIME$, 5)
WEB NTP
PRINT DATE$; " "; LEFT$(TIME$, 5)
' Refused offsets leave the clock as it is
ON ERROR IGNORE
WEB NTP 14.5: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB NTP -12.01: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB NTP 1 extra: PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB NTP 1, "a" "b": PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT DATE$; " "; LEFT$(TIME$, 5)
