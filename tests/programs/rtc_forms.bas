' RTC with the first start's DS3231: SETTIME moves the DS3231 alone, and
' GETTIME gives its time to DATE$ and TIME$.
before$ = DATE$
RTC SETTIME 2030, 1, 2, 3, 4, 5
PRINT "Pico clock kept:"; DATE$ = before$
RTC GETTIME
PRINT "Numbers: "; DATE$; " "; LEFT$(TIME$, 5); " "; DAY$(NOW)
RTC GETREG 4, d
RTC GETREG 5, m
RTC GETREG 6, y
RTC GETREG 2, h
RTC GETREG 3, w
PRINT "Registers:"; d; m; " "; HEX$(y); h; w
RTC GETREG 0, s
PRINT "Seconds BCD below &H10:"; s < &H10
RTC SETTIME "  31/12/29 23:59  "
RTC GETTIME
PRINT "Text: "; DATE$; " "; LEFT$(TIME$, 5)
RTC SETTIME 99, 1, 1
RTC GETTIME
PRINT "Year 99: "; DATE$; " "; LEFT$(TIME$, 5)
RTC SETTIME 24, 2, 29, 12.5
RTC GETTIME
PRINT "Leap day: "; DATE$; " "; LEFT$(TIME$, 5)
' A time register written moves the clock; the others read back as written.
RTC SETREG 1, &H30
RTC GETTIME
PRINT "Minutes set: "; LEFT$(TIME$, 5)
RTC SETREG 14, &H1C
RTC GETREG 14, c
RTC SETREG 16, 300
RTC GETREG 16, a
PRINT "Control:"; HEX$(c); " aging:"; a
RTC SETREG 17, 30
RTC GETREG 17, t
PRINT "Temperature MSB:"; t
' Nothing of this reaches the bus log, and no I2C OPEN was needed.
