' Every LONGSTRING sub-command at OPTION BASE 0, LMID, PRINT with and
' without ";", and the long-string functions over the results
DIM a%(32), b%(4)
LONGSTRING APPEND a%(), "Hello"
LONGSTRING APPEND a%(), ", world"
LONGSTRING PRINT a%()
PRINT LLEN(a%()); a%(0)
LONGSTRING UCASE a%() : LONGSTRING PRINT a%()
LONGSTRING LCASE a%() : LONGSTRING PRINT a%()
LONGSTRING COPY b%(), a%() : LONGSTRING PRINT b%()
LONGSTRING LEFT b%(), a%(), 5 : LONGSTRING PRINT b%()
LONGSTRING LEFT b%(), a%(), -3 : PRINT LLEN(b%())
LONGSTRING RIGHT b%(), a%(), 5 : LONGSTRING PRINT b%()
LONGSTRING RIGHT b%(), a%(), 99 : LONGSTRING PRINT b%()
LONGSTRING MID b%(), a%(), 8 : LONGSTRING PRINT b%()
LONGSTRING MID b%(), a%(), 1, 4 : LONGSTRING PRINT b%()
LONGSTRING MID b%(), a%(), 11, 99 : LONGSTRING PRINT b%()
LONGSTRING MID b%(), a%(), 2, -1 : PRINT LLEN(b%())
LONGSTRING MID b%(), a%(), 13 : PRINT LLEN(b%())
LONGSTRING CONCAT b%(), a%() : LONGSTRING PRINT b%()
LONGSTRING CONCAT b%(), b%() : LONGSTRING PRINT b%()
LONGSTRING TRIM b%(), 12 : LONGSTRING PRINT b%()
LONGSTRING REPLACE b%(), "J", 1 : LONGSTRING PRINT b%()
LONGSTRING REPLACE b%(), "!!", 12 : LONGSTRING PRINT b%()
LONGSTRING REPLACE b%(), "?", 14 : LONGSTRING PRINT b%()
LONGSTRING SETBYTE b%(), 0, 89 : LONGSTRING PRINT b%()
PRINT LGETBYTE(b%(), 0); LGETBYTE(b%(), 13)
LONGSTRING RESIZE b%(), 5 : LONGSTRING PRINT b%()
LONGSTRING RESIZE b%(), 7 : PRINT LLEN(b%()); LGETBYTE(b%(), 4); LGETBYTE(b%(), 6)
LONGSTRING RESIZE b%(), -1 : PRINT LLEN(b%())
LONGSTRING LOAD b%(), 3, "abcdef" : LONGSTRING PRINT b%()
PRINT "<"; : LONGSTRING PRINT b%(); : PRINT ">"
LONGSTRING APPEND b%(), "x" + CHR$(10) + "y"
LONGSTRING PRINT b%();
PRINT "z"
LONGSTRING LOAD b%(), -2, "abcdef" : PRINT LLEN(b%())
LONGSTRING LOAD b%(), 99, "abcdef" : LONGSTRING PRINT b%()
LONGSTRING TRIM b%(), 99 : PRINT LLEN(b%())
LONGSTRING CLEAR a%() : PRINT LLEN(a%()); a%(0)
' the destination may be the source
LONGSTRING LOAD a%(), 6, "abcdef"
LONGSTRING MID a%(), a%(), 3, 2 : LONGSTRING PRINT a%()
LONGSTRING RIGHT a%(), a%(), 1 : LONGSTRING PRINT a%()
' LMID replaces length characters, or as many as the text it is given
LONGSTRING LOAD a%(), 5, "HELLO"
LMID(a%(), 2, 3) = "A" : LONGSTRING PRINT a%()
LMID(a%(), 2) = "XY" : LONGSTRING PRINT a%()
LMID(a%(), 4) = "!" : LONGSTRING PRINT a%()
LMID(a%(), 1, 99) = "Z" : LONGSTRING PRINT a%()
LMID(a%(), 1, -5) = "Q" : LONGSTRING PRINT a%()
' the first element holds the text and its length
a%(0) = 0 : PRINT LLEN(a%())
a%(0) = 2 : LONGSTRING PRINT a%()
a%(0) = 4 : PRINT LLEN(a%()); LGETBYTE(a%(), 1); LGETBYTE(a%(), 3)
a%(0) = 1E6 : PRINT LLEN(a%())
a%(0) = -3 : PRINT LLEN(a%())
' LGETSTR$, LINSTR and LCOMPARE
LONGSTRING LOAD a%(), 11, "abracadabra"
PRINT LGETSTR$(a%(), 1, 4); "|"; LGETSTR$(a%(), 8, 255); "|"; LGETSTR$(a%(), 1, 0); "|"; LGETSTR$(a%(), 20, 3); "|"
PRINT LINSTR(a%(), "bra"); LINSTR(a%(), "bra", 3); LINSTR(a%(), "bra", -4); LINSTR(a%(), "x"); LINSTR(a%(), ""); LINSTR(a%(), "a", 12)
LONGSTRING LOAD b%(), 11, "abracadabrb"
PRINT LCOMPARE(a%(), b%()); LCOMPARE(b%(), a%()); LCOMPARE(a%(), a%())
LONGSTRING LOAD b%(), 4, "abra"
PRINT LCOMPARE(b%(), a%()); LCOMPARE(a%(), b%())
' the room: (upper bound - OPTION BASE) x 8 characters
DIM r%(32), e%(0)
LONGSTRING RESIZE r%(), 256 : PRINT LLEN(r%())
ON ERROR SKIP
LONGSTRING APPEND r%(), "x"
PRINT MM.ERRMSG$
PRINT LLEN(r%())
ON ERROR SKIP
LONGSTRING RESIZE r%(), 1E9
PRINT MM.ERRMSG$
ON ERROR SKIP
LONGSTRING APPEND e%(), "x"
PRINT MM.ERRMSG$
LONGSTRING CLEAR e%() : PRINT LLEN(e%())
' a long string passed to a SUB by reference comes back changed
LONGSTRING LOAD a%(), 4, "main"
Extend a%()
LONGSTRING PRINT a%()
' REDIM PRESERVE keeps the text, and a smaller array holds less of it
REDIM PRESERVE a%(1)
PRINT LLEN(a%())
LONGSTRING PRINT a%()
END

SUB Extend(s%())
  LONGSTRING APPEND s%(), "+sub!"
END SUB
