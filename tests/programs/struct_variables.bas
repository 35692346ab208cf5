' Structure variables: initialisers, nested structures, arrays of
' structures, member arrays, assignment and the messages of misuse
TYPE point
  x AS INTEGER
  y AS INTEGER
END TYPE
TYPE shape
  name$ AS STRING LENGTH 10
  corner AS point
  size(2) AS FLOAT
END TYPE
TYPE labelled
  tag$ AS STRING
  at AS point
END TYPE
DIM p AS point = (1.6, 2)
PRINT p.x; p.y
DIM q(1) AS point = (1, 2, 3, 4)
PRINT q(0).x; q(0).y; q(1).x; q(1).y
DIM s AS shape = ("box", 7, 8, 0.5, 1.5, 2.5)
PRINT s.name$; s.corner.x; s.corner.y; s.size(0); s.size(2)
s.size(1) = s.size(1) * 10
INC s.corner.x
PRINT s.size(1); s.corner.x
' an array of structures with a nested member: NAME(i).INNER.MEMBER
DIM l(2) AS labelled
l(2).tag$ = "far" : l(2).at.y = 9
PRINT l(2).tag$; l(2).at.y; l(0).at.y; LEN(l(1).tag$)
' assignment copies member by member, and the copy stands apart
DIM r AS point
r = q(1)
q(1).x = 30
PRINT r.x; r.y; q(1).x
q(0) = p
PRINT q(0).x; q(0).y
DIM t AS labelled
t.at = q(1)
PRINT t.at.x; t.at.y
l(1) = t
PRINT l(1).at.x
' a LOCAL structure lives for its call only
SUB show
  LOCAL v AS point = (5, 6)
  PRINT v.x + v.y
END SUB
show
show
ON ERROR SKIP
p = s
PRINT MM.ERRMSG$
ON ERROR SKIP
q() = q()
PRINT MM.ERRMSG$
ON ERROR SKIP
p = 5
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT q(1)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT q(1).z
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT l(1).at
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT q(2).x
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM many(3) AS shape
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM w AS point = (1)
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM w2 AS point = (1, 2, 3)
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM w3 AS point = 1
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM w4 AS point = ("a", 2)
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM p AS point
PRINT MM.ERRMSG$
ON ERROR SKIP
DIM nothing AS nosuchtype
PRINT MM.ERRMSG$
' ERASE takes the structure and all its members
ERASE p
DIM p AS point = (8, 9)
PRINT p.x; p.y
' a two-dimensional array of structures, first index fastest
OPTION BASE 1
DIM g(2, 2) AS point = (1, 2, 3, 4, 5, 6, 7, 8)
PRINT g(2, 1).x; g(1, 2).y; g(2, 2).y
STRUCT PRINT g(2, 1)
ON ERROR SKIP
STRUCT SORT g().x
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT g(1).x
PRINT MM.ERRMSG$
