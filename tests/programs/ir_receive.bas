' The IR Remote's buttons send to the listening receiver: each code goes
' into D and K and OnIR runs. Two codes while the routine still runs leave
' only the second; refused device codes and a closed receiver send nothing.
SETPIN GP5, IR
IR D, K, OnIR
PRINT "listening"
n = 0
DO
  PAUSE 5
LOOP UNTIL n >= 5
IR CLOSE
PAUSE 3000
PRINT "calls"; n
END

SUB OnIR
  n = n + 1
  PRINT "code"; n; ": dev"; D; " key"; K
  IF n = 2 THEN PAUSE 2000
END SUB
