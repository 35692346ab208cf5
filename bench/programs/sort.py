import sys

N = int(sys.argv[1])
v = [0] * N
s = [""] * N
x = 1
for i in range(N):
    x = (x * 16807) % 2147483647
    v[i] = x % 100000
    s[i] = format(x, "X")
# sorted() is stable, as SORT is: the index array is the stable order
ix = sorted(range(N), key=v.__getitem__)
v = [v[i] for i in ix]
s = sorted(s, key=str.upper)
print("sort", v[0], v[N // 2], v[N - 1], ix[0], ix[N - 1], s[0], s[N - 1])
