' IR SEND with loop back on is heard by the program's own receiver; with
' it off, or with the receiver closed, only the log line is written.
SETPIN GP5, IR
IR D, K, OnIR
IR SEND GP3, 1, 21
PRINT "sent: D"; D; " K"; K
PAUSE 1200
IR SEND GP3, 2.5, 22.5
PRINT "loop back off: D"; D; " K"; K
PAUSE 1200
IR SEND 5, 31, 127
PRINT "header pin 5: D"; D; " K"; K
IR CLOSE
IR SEND GP3, 4, 4
PRINT "closed: D"; D; " K"; K
END

SUB OnIR
  PRINT "OnIR"; D; K
END SUB
