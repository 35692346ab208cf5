' The clock a program sets stays set for the next run, as a board's clock
' runs on between programs. The events run this program twice.
IF MID$(DATE$, 7) = "2095" THEN
  PRINT "still set: "; DATE$; " "; LEFT$(TIME$, 5)
  END
ENDIF
DATE$ = "01-06-2095"
TIME$ = "08:15"
PRINT "set"
