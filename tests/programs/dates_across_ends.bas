' The clock set just before midnight runs on into the next day: over the
' end of a year, and over the end of a leap February. Two seconds before
' midnight leave room for one tick between setting and reading.
FOR i = 1 TO 2
  READ d$
  DATE$ = d$
  TIME$ = "23:59:58"
  PRINT DATE$; " "; LEFT$(TIME$, 5); " "; DAY$(NOW)
  before = EPOCH(NOW)
  PAUSE 2200
  PRINT DATE$; " "; LEFT$(TIME$, 5); " "; DAY$(NOW); EPOCH(NOW) - before >= 2; EPOCH(NOW) - EPOCH(DATE$) < 3
NEXT
DATA "31-12-2023", "29-02-2024"
' The calendar itself over the end of a month, a non-leap February and a
' year, and past the last year a date text may name
FOR i = 1 TO 3
  READ d$
  PRINT d$; " + 1 s = "; DATETIME$(EPOCH(d$) + 1); " "; DAY$(DATETIME$(EPOCH(d$) + 1))
NEXT
DATA "30-04-2024 23:59:59", "28-02-2023 23:59:59", "31-12-2098 23:59:59"
PRINT DATETIME$(EPOCH("31-12-2099 23:59:59") + 1)
ON ERROR SKIP
PRINT EPOCH("01-01-2100")
PRINT MM.ERRMSG$
