' With no DS3231 on the bus the first RTC command adds one at &H68, set to
' the Pico's own clock, and says so once.
DATE$ = "05-06-2031"
TIME$ = "10:20:30"
PRINT "Before:";
I2C OPEN 100000
I2C CHECK &H68
PRINT MM.I2C
PRINT "A pending line ";
RTC GETREG 2, h
PRINT "Hours:"; HEX$(h)
RTC GETREG 4, d
PRINT "Day:"; HEX$(d)
I2C CHECK &H68
PRINT "After:"; MM.I2C
RTC SETTIME 2032, 7, 8, 9, 10
RTC GETTIME
PRINT DATE$; " "; LEFT$(TIME$, 5)
