import sys

# Python's match statement is the nearest thing to SELECT CASE.
N = int(sys.argv[1])
a = 0
b = 0
c = 0
d = 0
for i in range(1, N + 1):
    k = i % 7
    match k:
        case 0:
            a = a + 1
        case 1 | 2:
            b = b + 1
        case _ if 3 <= k <= 5:
            c = c + 1
        case _:
            d = d + 1
    if k == 0:
        a = a + 2
    elif k == 1:
        b = b + 2
    elif k < 5:
        c = c + 2
    else:
        d = d + 2
print("select", a, b, c, d)
