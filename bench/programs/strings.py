import sys

N = int(sys.argv[1])
t = 0
for i in range(1, N + 1):
    a = "item" + str(i) + ","
    b = a + a
    p = b.find(",") + 1
    c = b[4:4 + p - 5]
    t = t + int(c) + len(b)
print("strings", t)
