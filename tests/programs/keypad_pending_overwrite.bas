' Keys clicked while the routine of the last one runs only make the
' interrupt pending again, each replacing the code before it: the routine
' runs once more and finds the newest code.
KEYPAD K, Pressed, GP0, GP1, GP2, GP3, GP4, GP5, GP6
DO : LOOP UNTIL runs = 2
PAUSE 300
PRINT "runs:"; runs
END

SUB Pressed
  runs = runs + 1
  PRINT "routine"; runs; " finds"; K;
  PAUSE 1600
  PRINT ", then"; K
END SUB
