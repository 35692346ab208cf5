' RGB( ): three components rounded to nearest with ties to even and kept
' to their low 8 bits, NaN and infinities as 0; the 25 colour names in any
' case, winning over a variable of the same name; and every refusal
SUB show(expression$)
  ON ERROR SKIP
  EXECUTE "v = " + expression$
  IF MM.ERRNO THEN
    PRINT expression$; ": "; MM.ERRMSG$
  ELSE
    PRINT expression$; " = &H"; HEX$(v, 6)
  ENDIF
END SUB
show "RGB(1.5, 2.5, 3.5)"
show "RGB(0.5, -0.5, 254.5)"
show "RGB(-1.5, -2.5, 255.5)"
show "RGB(256, -1, 0)"
show "RGB(511, 4096 + 17, -256)"
show "RGB(2^40 + 3, 0, 1E300)"
show "RGB(VAL(" + CHR$(34) + "NaN" + CHR$(34) + "), VAL(" + CHR$(34) + "+Infinity" + CHR$(34) + "), 7)"
show "RGB(8, VAL(" + CHR$(34) + "-Infinity" + CHR$(34) + "), 9)"
red = 5
show "RGB(red)"
show "RGB(red, 16, 32)"
show "RGB( Red )"
FOR i = 1 TO 25
  READ n$
  show "RGB(" + n$ + ")"
NEXT i
show "RGB"
show "RGB 1, 2, 3"
show "RGB(1)"
show "RGB(notacolour)"
show "RGB(1, 2)"
show "RGB(1, 2, 3"
show "RGB(1, 2, 3, 4)"
show "RGB(red + 1)"
show "RGB(" + CHR$(34) + "red" + CHR$(34) + ")"
DATA white, Yellow, LILAC, brown, Fuchsia, rust, Magenta, red, cyan, green
DATA Cerulean, midgreen, COBALT, myrtle, blue, black, gray, grey, lightgray
DATA lightgrey, orange, pink, gold, salmon, beige
