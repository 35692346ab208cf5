' The 66th nested GOSUB is refused
d = 0
down:
d = d + 1
GOSUB down
