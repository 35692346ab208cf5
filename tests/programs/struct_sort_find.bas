' STRUCT SORT with each flag, STRUCT( ) FIND plain and by regular
' expression, SIZEOF, OFFSET and TYPE
TYPE entry
  name$ AS STRING
  score AS FLOAT
  id AS INTEGER
END TYPE
DIM e(5) AS entry
DATA "b", 3, "", 1, "a", 3, "B", NaN, "", 2, "c", 1
FOR i = 0 TO 5
  READ n$, s$
  e(i).name$ = n$ : e(i).score = VAL(s$) : e(i).id = i
NEXT
SUB show(title$)
  LOCAL i, line$
  FOR i = 0 TO 5
    line$ = line$ + " " + e(i).name$ + "/" + STR$(e(i).score) + "/" + STR$(e(i).id)
  NEXT
  PRINT title$; ":"; line$
END SUB
STRUCT SORT e().score
show "score"
STRUCT SORT e().score, 1
show "score reversed"
STRUCT SORT e().id
STRUCT SORT e().name$
show "name"
STRUCT SORT e().name$, 1
show "name reversed"
STRUCT SORT e().id
STRUCT SORT e().name$, 2
show "name, any case"
STRUCT SORT e().name$, 4
show "name, empty last"
STRUCT SORT e().name$, 5
show "name reversed, empty last"
ON ERROR SKIP
STRUCT SORT e()
PRINT MM.ERRMSG$
ON ERROR SKIP
STRUCT SORT e().id, 1 2
PRINT MM.ERRMSG$
STRUCT SORT e().id
PRINT STRUCT(FIND e().name$, "a"); STRUCT(FIND e().name$, "A"); STRUCT(FIND e().score, 3)
PRINT STRUCT(FIND e().score, 3, 1); STRUCT(FIND e().score, 3, 10); STRUCT(FIND e().name$, "c", -5)
n = 99
PRINT STRUCT(FIND e().name$, "^[A-Z]", , n); n
PRINT STRUCT(FIND e().name$, "[a-c]+", 4, n); n
PRINT STRUCT(FIND e().name$, "z", , n); n
' a pattern is only a pattern with the size variable
PRINT STRUCT(FIND e().name$, "(a")
ON ERROR SKIP
PRINT STRUCT(FIND e().name$, "(a", , n)
PRINT MM.ERRMSG$
' a match the engine gives up on is an error, not "not found"
e(1).name$ = STRING$(200, "a") + "c"
ON ERROR SKIP
PRINT STRUCT(FIND e().name$, "^(a|aa)+$", , n)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().id, "a", , n)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().name$, 5, , n)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().name$, 5)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().id, "5")
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().name$, "a", , m$)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e(1).name$, "a")
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(FIND e().name$ "a")
PRINT MM.ERRMSG$
TYPE t
  a AS INTEGER
  s AS STRING LENGTH 3
  b AS FLOAT
END TYPE
TYPE one
  s AS STRING
END TYPE
TYPE seven
  s AS STRING LENGTH 7
  inner AS t
END TYPE
tname$ = "seven"
PRINT STRUCT(SIZEOF t); STRUCT(OFFSET t, b); STRUCT(TYPE t, s); STRUCT(TYPE t, a); STRUCT(TYPE t, b)
PRINT STRUCT(SIZEOF one); STRUCT(SIZEOF tname$); STRUCT(OFFSET "seven", " inner "); STRUCT(TYPE seven, inner)
ON ERROR SKIP
PRINT STRUCT(SIZEOF nothing)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(OFFSET t, z)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(OFFSET t)
PRINT MM.ERRMSG$
ON ERROR SKIP
PRINT STRUCT(COUNT t)
PRINT MM.ERRMSG$
