import sys

N = int(sys.argv[1])
g = [[0.0] * (N + 1) for _ in range(N + 1)]
for i in range(N + 1):
    for j in range(N + 1):
        g[i][j] = (i * j) % 10
s = 0
for i in range(N + 1):
    for j in range(N + 1):
        s = s + g[i][j]
print("grid", s)
