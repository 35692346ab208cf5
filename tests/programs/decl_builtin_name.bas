' A name the evaluator reads as a built-in cannot be a variable
PRINT "before"
DIM PI = 3
PRINT PI
