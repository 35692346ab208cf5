' A conversion started early and ended is ready: the reading does not wait
TEMPR START GP4
PAUSE 300
t = TIMER: a = TEMPR(GP4): w = TIMER - t
PRINT a; w < 190
' One still going is waited for until its end
t = TIMER
TEMPR START GP4, 3
PAUSE 500
a = TEMPR(GP4): w = TIMER - t
PRINT a; w >= 799 AND w < 2000
' A negative timeout is the precision's own time, 0 none at all
t = TIMER
TEMPR START GP4, 2, -1
a = TEMPR(GP4): w = TIMER - t
PRINT w >= 399 AND w < 1000
TEMPR START GP4, 2, 0
t = TIMER: a = TEMPR(GP4): w = TIMER - t
PRINT w < 190
