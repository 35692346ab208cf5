' With an MQTT interrupt routine each message waits in the queue and
' reaches the routine one per dispatch, oldest first; a message that
' arrives while the routine runs waits until it has ended
WEB MQTT CONNECT "broker", 1883, "user", "secret", OnMessage
WEB MQTT SUBSCRIBE "sensors/#"
IF 1 THEN WEB MQTT PUBLISH "sensors/a", "first" : WEB MQTT PUBLISH "sensors/b", "second" : PRINT "both sent"
PRINT "main goes on"
PAUSE 10
PRINT "done"; n
SUB OnMessage
  n = n + 1
  PRINT "got "; MM.TOPIC$; " "; MM.MESSAGE$
  IF MM.MESSAGE$ = "first" THEN WEB MQTT PUBLISH "sensors/c", "third"
  PRINT "end of "; MM.MESSAGE$
END SUB
