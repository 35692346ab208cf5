' The Latency slider makes every round trip of the running program wait
PAUSE 600
t = TIMER
WEB MQTT CONNECT "broker"
PRINT "waited"; TIMER - t >= 300
PAUSE 2000
t = TIMER
WEB MQTT CONNECT "broker"
PRINT "waited"; TIMER - t >= 300
