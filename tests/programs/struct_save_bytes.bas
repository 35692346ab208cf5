' STRUCT SAVE writes the record layout byte by byte, and STRUCT LOAD reads
' back a record written by hand from the same layout: a at 0, s (LENGTH 3)
' at 8, b aligned to 16, the nested n at 24, v(0) and v(1) at 32 and 40,
' z (LENGTH 2) at 48, zero padding to 56
TYPE inner
  x AS INTEGER
END TYPE
TYPE rec
  a AS INTEGER
  s AS STRING LENGTH 3
  b AS FLOAT
  n AS inner
  v(1) AS INTEGER
  z AS STRING LENGTH 2
END TYPE
DIM r AS rec
r.a = -2 : r.s = "hi" : r.b = 1.5 : r.n.x = 258
r.v(0) = 2^53 + 2 : r.v(1) = -2^63 : r.z = "hzq"
PRINT STRUCT(SIZEOF rec)
OPEN "rec.dat" FOR OUTPUT AS #1
STRUCT SAVE #1, r
CLOSE #1
OPEN "rec.dat" FOR INPUT AS #1
PRINT LOF(#1)
d$ = INPUT$(100, #1)
CLOSE #1
FOR i = 0 TO 6
  l$ = ""
  FOR j = 1 TO 8
    l$ = l$ + HEX$(ASC(MID$(d$, i * 8 + j, 1)), 2)
  NEXT
  PRINT l$
NEXT
' The hand-written record: s claims 255 characters of its 3, the padding
' holds &H55 bytes that reading skips
DATA &H07,0,0,0,0,0,0,0
DATA &HFF,&H61,&H62,&H63,&H55,&H55,&H55,&H55
DATA 0,0,0,0,0,0,&HD0,&HBF
DATA &HFD,&HFF,&HFF,&HFF,&HFF,&HFF,&HFF,&HFF
DATA 0,0,0,0,0,0,0,&H40
DATA 1,0,0,0,0,0,0,0
DATA 1,&H51,&H52,&H55,&H55,&H55,&H55,&H55
h$ = ""
FOR i = 1 TO 56
  READ b
  h$ = h$ + CHR$(b)
NEXT
OPEN "hand.dat" FOR OUTPUT AS #1
PRINT #1, h$;
CLOSE #1
DIM back AS rec
OPEN "hand.dat" FOR INPUT AS #1
STRUCT LOAD #1, back
CLOSE #1
PRINT back.a; back.s; back.b; back.n.x; back.v(0) - 2^62; back.v(1); back.z; LEN(back.z)
' and saved again it is the same record, with zero padding
OPEN "again.dat" FOR OUTPUT AS #1
STRUCT SAVE #1, back
CLOSE #1
OPEN "again.dat" FOR INPUT AS #1
d$ = INPUT$(100, #1)
CLOSE #1
PRINT LEN(d$); MID$(d$, 10, 3); ASC(MID$(d$, 9, 1)); ASC(MID$(d$, 13, 1)); ASC(MID$(d$, 51, 1))
