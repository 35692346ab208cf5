' Each built-in font in its own band of the screen, yellow on blue: "8"
' and "A" (font 6 has digits only, so its "A" cell stays blue), then a
' frame and a filled circle in the space on the right
OPTION LCDPANEL ILI9341
CLS
y = 0
FOR f = 1 TO 8
  FONT f
  TEXT 0, y, "8A", , , , &HFFFF00, &H0000FF
  PRINT f; MM.FONTWIDTH; MM.FONTHEIGHT; y
  y = y + MM.FONTHEIGHT
NEXT f
BOX 200, 10, 30, 20, 2, &HFF0000
CIRCLE 260, 100, 20, 1, 1, &H00FF00, &H00FF00
