' A reading never waits more than a second, however long its timeout
t = TIMER: a = TEMPR(GP4, 5000): w = TIMER - t
PRINT a; w >= 999 AND w < 2500
TEMPR START GP4, 1, 1E300
t = TIMER: a = TEMPR(GP4): w = TIMER - t
PRINT a; w >= 999 AND w < 2500
