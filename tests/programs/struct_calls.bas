' Structures passed to SUBs and FUNCTIONs: by reference, member by member,
' as one structure, one element or a whole array
TYPE point
  x AS INTEGER
  y AS INTEGER
END TYPE
TYPE path
  name$ AS STRING
  start AS point
  steps(2) AS INTEGER
END TYPE
SUB move(p AS point, dx)
  p.x = p.x + dx
  p.y = p.y * 2
END SUB
FUNCTION length(p AS point)
  length = SQR(p.x * p.x + p.y * p.y)
  p.x = -1
END FUNCTION
SUB walk(pt AS path)
  pt.name$ = pt.name$ + "!"
  pt.start.x = 100
  pt.steps(2) = pt.steps(0) + pt.steps(1)
END SUB
SUB scale(a() AS point, k)
  LOCAL i
  FOR i = 0 TO 2
    a(i).x = a(i).x * k
  NEXT
END SUB
SUB fresh(p AS point)
  PRINT "fresh"; p.x; p.y
  p.x = 7
END SUB
DIM a AS point = (3, 4)
move a, 1
PRINT a.x; a.y
PRINT length(a); a.x
DIM many(2) AS point = (1, 2, 3, 4, 5, 6)
move many(1), 10
PRINT many(1).x; many(1).y; many(0).x
scale many(), 3
PRINT many(0).x; many(1).x; many(2).x
DIM w AS path
w.name$ = "home" : w.steps(0) = 2 : w.steps(1) = 5
walk w
PRINT w.name$; w.start.x; w.steps(2)
fresh
ON ERROR SKIP
move 5, 1
PRINT MM.ERRMSG$
ON ERROR SKIP
move w, 1
PRINT MM.ERRMSG$
ON ERROR SKIP
move many(), 1
PRINT MM.ERRMSG$
ON ERROR SKIP
scale a, 2
PRINT MM.ERRMSG$
ON ERROR SKIP
scale
PRINT MM.ERRMSG$
' a nested structure, of one structure or of an element, passed on its own;
' a STATIC structure keeps its members between calls; recursion passes
' the same structure down and back
TYPE box
  id AS INTEGER
  at AS point
END TYPE
SUB counter
  STATIC c AS point
  c.x = c.x + 1
  PRINT "c"; c.x
END SUB
FUNCTION depth(p AS point, n)
  IF n = 0 THEN
    depth = p.x
  ELSE
    p.x = p.x + 10
    depth = depth(p, n - 1)
  ENDIF
END FUNCTION
DIM b(2) AS box
DIM s AS box
move b(1).at, 1
move b(1).at, 1
move s.at, 5
PRINT b(1).at.x; s.at.x
counter
counter
DIM k AS point
PRINT depth(k, 3); k.x
