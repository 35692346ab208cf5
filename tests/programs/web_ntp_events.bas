' The NTP time typed in the WiFi Sim window while the program runs is the
' next answer; seconds in it are kept and a leap day is a real date
PAUSE 600
WEB NTP 0.5
PRINT DATE$; " "; LEFT$(TIME$, 5)
PAUSE 1200
WEB NTP -12, "ntp.local"
PRINT DATE$; " "; LEFT$(TIME$, 5)
