' The Latency slider makes every round trip of the running program wait
PAUSE 100
t = TIMER
WEB MQTT CONNECT "broker"
PRINT "waited"; TIMER - t >= 300
PAUSE 200
t = TIMER
WEB MQTT CONNECT "broker"
PRINT "waited"; TIMER - t >= 300
