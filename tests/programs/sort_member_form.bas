' SORT of a structure member points to STRUCT SORT; STRUCT SORT does it
TYPE pt
  x AS INTEGER
END TYPE
DIM p(3) AS pt
FOR i = 0 TO 3 : p(i).x = 10 - i : NEXT
ON ERROR SKIP 1
SORT p().x
PRINT MM.ERRMSG$
ON ERROR SKIP 1
SORT p ( ) . x, , 1
PRINT MM.ERRMSG$
PRINT p(0).x; p(3).x
STRUCT SORT p().x
PRINT p(0).x; p(3).x
