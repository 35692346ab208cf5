import sys

N = int(sys.argv[1])
a = [0.0] * 2001
sw = 0
for r in range(1, N + 1):
    x = r
    for k in range(1, 2001):
        x = (x * 75 + 74) % 65537
        a[k] = x
    for i in range(1, 2000):
        for j in range(1, 2000 - i + 1):
            if a[j] > a[j + 1]:
                t = a[j]
                a[j] = a[j + 1]
                a[j + 1] = t
                sw = sw + 1
L = 200000 * N
f = [0] * (L + 1)
c = 0
for i in range(2, L + 1):
    if f[i] == 0:
        c = c + 1
        for j in range(i + i, L + 1, i):
            f[j] = 1
print("arrays", sw, c)
