' Every refusal of the built-in browser is a status text: nothing answers
' before the program sets WEB TCP INTERRUPT or once it has ended, nor with
' the WiFi dropped; a lost request takes a connection number all the same;
' the latency holds the request's interrupt back
DIM buf%(64)
PAUSE 1000
WEB TCP INTERRUPT Serve
DO : LOOP UNTIL served = 2
PRINT "served"; served

SUB Serve
  LOCAL cb
  FOR cb = 1 TO 4
    WEB TCP READ cb, buf%()
    IF LLEN(buf%()) > 0 THEN
      served = served + 1
      PRINT "connection"; cb; " "; LGETSTR$(buf%(), 1, LINSTR(buf%(), " HTTP/") - 1)
      IF served = 1 THEN PRINT "held back by the latency:"; TIMER >= 4400
      WEB TRANSMIT CODE cb, 204
    ENDIF
  NEXT
END SUB
