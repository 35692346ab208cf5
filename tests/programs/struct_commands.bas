' STRUCT COPY, CLEAR, SWAP, EXTRACT, INSERT and PRINT with their messages
TYPE item
  name$ AS STRING
  qty AS INTEGER
END TYPE
TYPE other
  v AS FLOAT
END TYPE
TYPE grid
  cells(1, 1) AS INTEGER
  label$ AS STRING
  spots(1) AS item
END TYPE
DIM a(2) AS item = ("pen", 3, "ink", 1, "cap", 2)
DIM b(3) AS item
b(3).name$ = "kept"
STRUCT COPY a() TO b()
PRINT b(0).name$; b(2).qty; " "; b(3).name$
DIM c(1) AS item
ON ERROR SKIP
STRUCT COPY a() TO c()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT COPY a() TO c(1)
PRINT MM.ERRMSG$
DIM o AS other
ON ERROR SKIP
STRUCT COPY a(1) TO o
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT COPY 5 TO o
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT COPY a(1) o
PRINT MM.ERRMSG$
STRUCT COPY a(1) TO c(0)
PRINT c(0).name$; c(0).qty
STRUCT SWAP a(0), a(2)
PRINT a(0).name$; a(2).name$
ON ERROR SKIP
STRUCT SWAP a(), a(1)
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT SWAP a(0) a(1)
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT SWAP a(0), o
PRINT MM.ERRMSG$
STRUCT CLEAR a(1)
PRINT "["; a(1).name$; "]"; a(1).qty; a(0).qty
STRUCT CLEAR b()
PRINT "["; b(3).name$; "]"; b(0).qty
' EXTRACT and INSERT move one member to and from a plain array
DIM INTEGER counts(2)
DIM names$(2)
STRUCT EXTRACT a().qty, counts()
PRINT counts(0); counts(1); counts(2)
counts(1) = 42
STRUCT INSERT counts(), a().qty
PRINT a(1).qty
ON ERROR SKIP
STRUCT EXTRACT a().qty, names$()
PRINT MM.ERRMSG$
DIM INTEGER short(1), square(1, 1)
ON ERROR SKIP
STRUCT EXTRACT a().qty, short()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT INSERT square(), a().qty
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT EXTRACT a().nope, counts()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT EXTRACT a(1), counts()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT INSERT counts() a().qty
PRINT MM.ERRMSG$
' PRINT: one structure, one element, a whole array, nested member arrays
DIM g AS grid
g.cells(1, 0) = 5 : g.label$ = "g1" : g.spots(1).name$ = "s"
STRUCT PRINT g
STRUCT PRINT a(2)
STRUCT PRINT c()
ON ERROR SKIP
STRUCT PRINT counts()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT MOVE a(), b()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT CLEAR a() extra
PRINT MM.ERRMSG$
