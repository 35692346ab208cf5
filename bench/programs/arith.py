import math
import sys

N = int(sys.argv[1])
s = 0.0
for i in range(1, N + 1):
    x = math.sin(i / 1000) * math.sqrt(i) / (1 + i / N)
    s = s + x
print("arith", math.floor(s * 1000))
