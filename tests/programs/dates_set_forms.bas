' DATE$ = takes day-month-year with "-", "/" or "." and two- or four-digit
' years, or year-month-day; TIME$ = takes hours and minutes, with or
' without seconds. The noon set first keeps every date away from midnight.
TIME$ = "12:00"
FOR i = 1 TO 8
  READ d$
  DATE$ = d$
  PRINT d$; " -> "; DATE$; " "; DAY$(NOW); EPOCH(NOW) \ 86400; EPOCH(DATE$)
NEXT
DATA "05-03-2024", "05/03/2024", "05.03.2024", "5-3-24", "2024-03-05", " 2024-3-5 "
DATA "29-02-2024", "31-12-2099"
' The seconds may have ticked on once by the time they are read
FOR i = 1 TO 4
  READ t$, s
  TIME$ = t$
  PRINT t$; " -> "; LEFT$(TIME$, 5); VAL(RIGHT$(TIME$, 2)) - s < 2
NEXT
DATA "7:5", 0, "00:00", 0, "23:59:30", 30, " 10:20:45 ", 45
' Refused texts leave the clock as it was
DATE$ = "01-07-2024"
TIME$ = "09:30"
ON ERROR IGNORE
FOR i = 1 TO 17
  READ k$, t$
  IF k$ = "DATE$" THEN DATE$ = t$ ELSE TIME$ = t$
  PRINT k$; " = "; CHR$(34); t$; CHR$(34); ": "; MM.ERRMSG$
  ON ERROR CLEAR
NEXT
DATA DATE$, "31-04-2024", DATE$, "29-02-2023", DATE$, "32-01-2024", DATE$, "01-13-2024"
DATA DATE$, "00-01-2024", DATE$, "01-01-1969", DATE$, "01-01-2100", DATE$, "2024-01"
DATA DATE$, "01-01-2024-1", DATE$, "", DATE$, "today"
DATA TIME$, "24:00", TIME$, "12:60", TIME$, "12:00:60", TIME$, "12", TIME$, "1:2:3:4", TIME$, "noon"
PRINT DATE$; " "; LEFT$(TIME$, 5)
