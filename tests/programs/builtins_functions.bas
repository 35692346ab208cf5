PRINT STR$(9.999, 1, -2); " "; STR$(-7, 4, 0, "*"); " "; STR$(7, -4)
PRINT 1/3, 1E15, 1E16, 12345678.9, -5, 0
PRINT FORMAT$(3.14159, "%.2f"); FORMAT$(42, "[%5d]"); FORMAT$(0.00001)
PRINT HEX$(255, 4); " "; BIN$(5, 8); " "; OCT$(-8); " "; BASE$(36, 35)
PRINT LEFT$("abc", 2.5); LEFT$("abc", 3.5); "|"; MID$("abcdef", 2, 3); "|"; RIGHT$("abc", 1)
PRINT INSTR("abcabc", "c"); INSTR(4, "abcabc", "c")
PRINT TRIM$("  ab  "); "|"; TRIM$("xxabxx", "x", "R"); "|"
Q$ = CHR$(34)
PRINT FIELD$("a, b,,c", 2, ","); "|"; FIELD$("x," + Q$ + "1,2" + Q$ + ",y", 2, ",", Q$); "|"
PRINT INT(-0.5); FIX(-0.5); CINT(-0.5); CINT(0.49)
PRINT STRING$(3, 65); STRING$(2, "xyz"); "|"; SPACE$(2); "|"
PRINT BIT(-1, 63); MAX(1, 5, 3); MIN(1, 5, 3); SGN(-2); LEN("hello")
PRINT VAL(" 1.5E3xyz "); ASC("A"); CHR$(66); UCASE$("abc"); LCASE$("DEF")
PRINT DATETIME$(0); " "; DAY$("05-03-2024"); EPOCH("2024-03-05")
RANDOMIZE 7
A = RND
RANDOMIZE 7
PRINT A = RND(1), A >= 0 AND A < 1
PRINT CHOICE(1, "yes", "no"); CHOICE(0, 1, 2)
