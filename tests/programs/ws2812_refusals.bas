' Each WS2812 refusal and the message it gives; a refused command leaves
' the strip as it was.
ON ERROR IGNORE
SETPIN GP2, DOUT
DIM c%(11), short%(9), t$(20)
WS2812 O, GP2, 1, &H123456
Try "WS2812 X, GP2, 1, 0"
Try "WS2812 , GP2, 1, 0"
Try "WS2812 O GP2, 1, 0"
Try "WS2812 O, GP2 1, 0"
Try "WS2812 O, GP2, 1 0"
Try "WS2812 O, GP2, 0, 0"
Try "WS2812 O, GP2, 257, c%()"
Try "WS2812 O, GP2, 0.4, 0"
Try "WS2812 O, GP2, VAL(" + CHR$(34) + "NaN" + CHR$(34) + "), c%()"
Try "WS2812 O, GP2, 1E300, c%()"
Try "WS2812 O, GP3, 3, c%()"
Try "WS2812 O, GP23, 1, 0"
Try "WS2812 O, GP2, 2, &HFF0000"
Try "WS2812 O, GP2, 12, short%()"
Try "WS2812 O, GP2, 2, nothere%()"
Try "WS2812 O, GP2, 3, t$()"
Try "WS2812 O, GP2, 1, c%() junk"
Try "WS2812 O, GP41, 1, 0"
' NaN as a colour gives 0.
Try "WS2812 O, GP2, 1, VAL(" + CHR$(34) + "NaN" + CHR$(34) + ")"
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB
