' Two timers due together: timer 1 first, each once however many ticks passed
SETTICK 50, Second, 2
SETTICK 50, First, 1
x = Busy()
PAUSE 20
SETTICK 0, 0, 1
SETTICK 0, 0, 2
PRINT order$
PRINT "first"; nfirst; " second"; nsecond
FUNCTION Busy()
  PAUSE 300
END FUNCTION
SUB First
  order$ = order$ + "1"
  nfirst = nfirst + 1
END SUB
SUB Second
  order$ = order$ + "2"
  nsecond = nsecond + 1
END SUB
