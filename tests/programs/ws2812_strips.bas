' WS2812 of each type keeps the last colours sent per pin: one colour, an
' integer array, a float array (rounded, low 32 bits), a SUB's LOCAL array
' and a two-dimensional one in flat order. The strips stay after the run.
SETPIN GP2, DOUT
SETPIN GP3, DOUT
SETPIN GP4, DOUT
SETPIN GP0, DOUT
SETPIN GP9, DOUT
SETPIN 27, DOUT
led = 11
SETPIN led, DOUT
WS2812 O, GP2, 1, &HFF0000
WS2812 b, GP3, 1, &H1FF80FF00
DIM c%(3) = (1, &H20, &H300, &H4000)
WS2812 S, GP4, 4, c%()
DIM f(2) = (1.5, -1, 2.4999)
WS2812 w, led, 3, f()
Local4 6
DIM g%(1, 2)
g%(0, 0) = 1: g%(1, 0) = 2: g%(0, 1) = 3: g%(1, 1) = 4: g%(0, 2) = 5
WS2812 O, 27, 5, g%()
DIM one%(0) = (&HABCDEF)
WS2812 O, GP9, 1, one%()
' A later command on a pin replaces its strip.
WS2812 O, GP2, 2, c%()
PRINT "done"
END

SUB Local4(n)
  LOCAL x%(n)
  LOCAL i
  FOR i = 0 TO n: x%(i) = &H40000000 + i: NEXT
  WS2812 W, GP0, n + 1, x%()
END SUB
