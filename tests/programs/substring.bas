S$ = "HELLO"
MID$(S$, 2, 3) = "A"
PRINT S$
S$ = "HELLO" : MID$(S$, 2) = "XY" : PRINT S$
S$ = "HELLO" : MID$(S$, 6) = "!" : PRINT S$
S$ = "HELLO" : BYTE(S$, 1) = 104 : PRINT S$
N% = 0 : BIT(N%, 3) = 1 : PRINT N%
INC N%, 0.5 : PRINT N%
INC S$, " there" : PRINT S$
LET T = 2 : INC T : PRINT T
MID$(S$, 20) = "x"
