import sys

N = int(sys.argv[1])
flags = [0] * (N + 1)
c = 0
for i in range(2, N + 1):
    if flags[i] == 0:
        c = c + 1
        for j in range(i + i, N + 1, i):
            flags[j] = 1
print("sieve", c)
