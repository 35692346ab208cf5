' A saved log replayed as timed input: two runs of it, one after the
' other, an escaped line break that arrives as one, and the lines whose
' time is no number from 0 to 2^31 skipped
WEB MQTT CONNECT "broker", 1883, "user", "secret", OnMqtt
WEB MQTT SUBSCRIBE "t/#"
WEB UDP INTERRUPT OnUdp
DO : LOOP UNTIL done
PRINT "done"
SUB OnMqtt
  PRINT MM.TOPIC$; LEN(MM.MESSAGE$); INSTR(MM.MESSAGE$, CHR$(10)); " "; LEFT$(MM.MESSAGE$, 3)
  IF MM.MESSAGE$ = "last" THEN done = 1
END SUB
SUB OnUdp
  PRINT "udp "; MM.ADDRESS$; " "; MM.MESSAGE$
END SUB
