' Messages typed in the Network Messages window reach the program; with no
' MQTT interrupt routine MM.TOPIC$ and MM.MESSAGE$ change at once. Only the
' topics a filter matches ("+" one level, "#" this one and all below) come in
WEB MQTT CONNECT "broker"
WEB MQTT SUBSCRIBE "home/+/temp"
WEB MQTT SUBSCRIBE "alarm/#"
DO
  m$ = MM.MESSAGE$
  IF m$ <> last$ THEN PRINT MM.TOPIC$; " = "; m$ : last$ = m$
LOOP UNTIL last$ = "stop"
