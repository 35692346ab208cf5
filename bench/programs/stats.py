import math
import statistics
import sys

N = int(sys.argv[1])
v = [0] * N
x = 1
for i in range(N):
    x = (x * 16807) % 2147483647
    v[i] = x % 1000
w = [min(max(e * 2 - 1, 100), 1800) for e in v]
s = sum(w)
d = sum(a * b for a, b in zip(v, w))
m = int(statistics.median(v) * 2)
hi = max(w)
at = w.index(hi)
sd = int(statistics.stdev(v) * 1000)
mg = int(math.sqrt(sum(e * e for e in v)))
print("stats", s, d, m, hi, at, sd, mg)
