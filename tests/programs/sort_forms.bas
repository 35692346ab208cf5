' SORT: numbers and strings, each flag, start and count with empty
' arguments, the index array, NaN's place, integer arrays, and the errors,
' after which nothing has changed
DIM n(2) = (3, 1, 2), ix%(2)
SORT n(), ix%()
MATH V_PRINT n()
MATH V_PRINT ix%()
DIM s$(2) = ("b", "", "a")
SORT s$() : MATH V_PRINT s$()
s$(0) = "b" : s$(1) = "" : s$(2) = "a" : SORT s$(), , 4 : MATH V_PRINT s$()
s$(0) = "b" : s$(1) = "" : s$(2) = "a" : SORT s$(), , 1 : MATH V_PRINT s$()
s$(0) = "b" : s$(1) = "" : s$(2) = "a" : SORT s$(), , 5 : MATH V_PRINT s$()
s$(0) = "" : s$(1) = "b" : s$(2) = "" : SORT s$(), ix%(), 4 : MATH V_PRINT ix%()
DIM c$(5) = ("b", "A", "a", "B", "c", "C"), p%(5)
SORT c$(), p%() : MATH V_PRINT c$() : MATH V_PRINT p%()
c$(0) = "b" : c$(1) = "A" : c$(2) = "a" : c$(3) = "B" : c$(4) = "c" : c$(5) = "C"
SORT c$(), p%(), 2 : MATH V_PRINT c$() : MATH V_PRINT p%()
c$(0) = "b" : c$(1) = "A" : c$(2) = "a" : c$(3) = "B" : c$(4) = "c" : c$(5) = "C"
SORT c$(), p%(), 3 : MATH V_PRINT c$() : MATH V_PRINT p%()
' stable: equal keys keep their order, forwards and reversed
DIM k(5) = (2, 1, 2, 1, 2, 1), q%(5)
SORT k(), q%() : MATH V_PRINT q%()
k(0) = 2 : k(1) = 1 : k(2) = 2 : k(3) = 1 : k(4) = 2 : k(5) = 1
SORT k(), q%(), 1 : MATH V_PRINT q%()
' start and count, with arguments left empty
DIM r(6) = (9, 8, 7, 6, 5, 4, 3), w%(6)
SORT r(), , , 3 : MATH V_PRINT r()
r(0) = 9 : r(1) = 8 : r(2) = 7 : r(3) = 6 : r(4) = 5 : r(5) = 4 : r(6) = 3
SORT r(), , , 3, 2 : MATH V_PRINT r()
SORT r(), w%(), 0, 1, 3 : MATH V_PRINT r() : MATH V_PRINT w%()
SORT r(), w%(), , 6, 1 : MATH V_PRINT w%()
SORT r(), , 1, 7, 0 : MATH V_PRINT r()
SORT r(),,1 : MATH V_PRINT r()
' NaN after every number, before them reversed, in the order it came
nan = VAL("NaN")
DIM f(5) = (2, nan, -1, nan, VAL("-Infinity"), 0), fi%(5)
SORT f(), fi%() : MATH V_PRINT f() : MATH V_PRINT fi%()
f(0) = 2 : f(1) = nan : f(2) = -1 : f(3) = nan : f(4) = VAL("-Infinity") : f(5) = 0
SORT f(), fi%(), 1 : MATH V_PRINT f() : MATH V_PRINT fi%()
' an integer array, and flags past the low 8 bits
DIM z%(3) = (40, -3, 7, 7)
SORT z%(), , 257 : MATH V_PRINT z%()
' the errors
DIM g(1, 1), small%(2), t$(6), sq%(1, 1)
ON ERROR SKIP
SORT g()
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), t$()
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), sq%()
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), small%()
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), small%(), , 1, 3
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , -1
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 8
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 8, 0
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 2, 6
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 2, -1
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , -9E18
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 9E18, 9E18
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , , 2,
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , 1 x
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), , nan
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r(), 3
PRINT MM.ERRMSG$
ON ERROR SKIP
SORT r
PRINT MM.ERRMSG$
MATH V_PRINT r()
MATH V_PRINT small%()
