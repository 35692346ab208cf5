import sys


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


# Python has no by-reference arguments: the total travels in a one-element
# list, as close as it gets to MMBasic's reference.
def addto(t, v):
    t[0] = t[0] + v


N = int(sys.argv[1])
total = 0
for r in range(1, N + 1):
    total = total + fib(24)
s = [0]
for i in range(1, N * 50000 + 1):
    addto(s, i % 10)
print("calls", total, s[0])
