' JSON$ over long strings: members, indexes, nesting, escapes, values
' skipped past brackets inside strings, blanks everywhere, the first of
' two members of one name, and paths that lead nowhere
DIM j%(128), k%(8), m%(8), d%(1000)
LONGSTRING APPEND j%(), Q$("{'name': 'Bob', 'age': 42, 'tags': ['a', 'b'], 'name': 'dup',")
LONGSTRING APPEND j%(), Q$(" 'a': {'b': {'c': true}}, 'esc': 'x\ny\'z\u0041\/',")
LONGSTRING APPEND j%(), Q$(" 'skip': {'s': '}]{[', 't': [1, {'u': ']'}]}, 'after': 'found',")
LONGSTRING APPEND j%(), Q$(" 'list': [ {'value': 10}, {'value': 20} ], 'n': null, 'f': -1.5e3 ,")
LONGSTRING APPEND j%(), Q$(" 'empty': '', 'e2': [], 'sur': '\ud83d\ude00', 'long': '")
LONGSTRING APPEND j%(), STRING$(200, "x") + STRING$(100, "y") + Q$("',")
LONGSTRING APPEND j%(), Q$(" 'blanks'") + CHR$(9) + ":" + CHR$(13) + CHR$(10) + Q$(" [ 1 ,") + CHR$(9) + Q$("'two' ] }")
DATA "name", "Name", "age", "tags", "tags[1]", "tags[0]", "tags[2]", "height", "a.b.c", "a.b"
DATA "age.x", "after", "list[1].value", "list[0]", "list[x].value", "list[1", "n", "f", "empty"
DATA "e2", "e2[0]", "[0]", "blanks[1]", "blanks", "a..b.c", "list[-1]", "list[99999999999999999999]", ""
FOR i = 1 TO 28
  READ p$
  v$ = JSON$(j%(), p$)
  IF LEN(v$) > 60 THEN v$ = LEFT$(v$, 20) + "..."
  PRINT p$; " = <"; v$; ">"
NEXT i
e$ = JSON$(j%(), "esc")
PRINT LEN(e$); ASC(MID$(e$, 2, 1)); " "; MID$(e$, 3)
PRINT LEN(JSON$(j%(), "sur")); LEN(JSON$(j%(), "long")); " "; RIGHT$(JSON$(j%(), "long"), 3)
' an array at the top
LONGSTRING APPEND k%(), Q$("[1, [2, 3], 's']")
PRINT JSON$(k%(), "[1]"); "|"; JSON$(k%(), "[1][1]"); "|"; JSON$(k%(), "[2]"); "|"; JSON$(k%(), "[3]"); "|"; JSON$(k%(), "x"); "|"
' text that is not JSON, or ends too soon
LONGSTRING APPEND m%(), Q$("{'a': [1, 2,")
PRINT JSON$(m%(), "a[1]"); "|"; JSON$(m%(), "a[2]"); "|"; JSON$(m%(), "b"); "|"
LONGSTRING CLEAR m%() : LONGSTRING APPEND m%(), Q$("{'a': 'unterminated")
PRINT JSON$(m%(), "a"); "|"; JSON$(m%(), "b"); "|"
LONGSTRING CLEAR m%() : LONGSTRING APPEND m%(), Q$("{'a' 1, 'b': 2}")
PRINT JSON$(m%(), "a"); "|"; JSON$(m%(), "b"); "|"
LONGSTRING CLEAR m%() : PRINT JSON$(m%(), "a"); "|"; JSON$(m%(), ""); "|"
' nesting far deeper than anything reads recursively
FOR i = 1 TO 32 : LONGSTRING APPEND d%(), STRING$(250, "[") : NEXT i
PRINT JSON$(d%(), "[1]"); "|"; LEN(JSON$(d%(), "[0][0][0]")); "|"; LEN(JSON$(d%(), ""))
END

' The text with every ' made a double quote.
FUNCTION Q$(t$)
  LOCAL i, r$
  FOR i = 1 TO LEN(t$)
    IF MID$(t$, i, 1) = "'" THEN r$ = r$ + CHR$(34) ELSE r$ = r$ + MID$(t$, i, 1)
  NEXT i
  Q$ = r$
END FUNCTION
