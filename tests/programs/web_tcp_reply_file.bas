' The reply typed into the Network Messages window reaches the buffer as
' it stands but for its line ends, which become CR LF (the box takes a lone
' CR as a line end too)
DIM buf%(100)
WEB OPEN TCP CLIENT "sensor.local", 8080
PAUSE 200
WEB TCP CLIENT REQUEST "GET /v", buf%()
PRINT LLEN(buf%())
FOR i = 0 TO LLEN(buf%()) - 1
  PRINT LGETBYTE(buf%(), i);
NEXT
PRINT
WEB CLOSE
