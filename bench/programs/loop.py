import sys

N = int(sys.argv[1])
s = 0
for i in range(1, N + 1):
    s = s + 1
print("loop", s)
