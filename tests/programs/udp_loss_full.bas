' At 100 % packet loss every packet from outside is lost; at 0 % none is
WEB UDP INTERRUPT OnPacket
DO : LOOP UNTIL got
PRINT "done"
SUB OnPacket
  PRINT "udp "; MM.ADDRESS$; " "; MM.MESSAGE$
  got = 1
END SUB
