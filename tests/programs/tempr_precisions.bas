' Each precision's conversion, timed with TIMER: TEMPR START, then a
' TEMPR( ) at once waits for the conversion's end (100, 200, 400, 800 ms)
FOR p = 0 TO 3
  t = TIMER
  TEMPR START GP4, p
  a = TEMPR(GP4)
  w = TIMER - t
  c = 100 * 2 ^ p
  IF w >= c - 1 AND w < c + 400 THEN r$ = "waited" ELSE r$ = "waited" + STR$(w)
  PRINT p; a; " "; r$
NEXT
' Without TEMPR START the reading waits its own timeout (200 ms by default)
t = TIMER: a = TEMPR(GP4): w = TIMER - t
PRINT a; w >= 199 AND w < 600
t = TIMER: a = TEMPR(GP4, 50): w = TIMER - t
PRINT a; w >= 49 AND w < 450
