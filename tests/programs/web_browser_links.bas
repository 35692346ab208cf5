' Links of a page shown are followed within the WebMite and refused
' elsewhere; a URL typed into the path box must name the WebMite too; a
' typed path's spaces are sent encoded. A link the page does not have stops
' the run.
DIM buf%(64)
WEB TCP INTERRUPT Serve
DO : LOOP

SUB Serve
  LOCAL cb, path$
  FOR cb = 1 TO 4
    WEB TCP READ cb, buf%()
    IF LLEN(buf%()) > 0 THEN
      path$ = LGETSTR$(buf%(), 5, LINSTR(buf%(), " HTTP/") - 5)
      PRINT "connection"; cb; " asks for "; path$
      WEB TRANSMIT PAGE cb, "index.html"
    ENDIF
  NEXT
END SUB
