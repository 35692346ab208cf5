DATA red, 1-2-2024, "a, b", 42
READ C$, D$, Q$, N
PRINT C$; "|"; D$; "|"; Q$; "|"; N
RESTORE more
READ N, S$
PRINT N; S$
RESTORE
READ C$
PRINT C$
more:
DATA 1.5, 007
RESTORE more
READ X, Y$
PRINT X; Y$
READ Z
