' The WiFi Sim window's Drop WiFi, Connect and Signal slider while the
' program runs: a join keeps the live signal, below -90 dBm the WiFi drops
PRINT MM.INFO(IP ADDRESS)
PAUSE 1200
PRINT MM.INFO(IP ADDRESS)
PAUSE 1200
WEB SCAN
PAUSE 1200
PRINT MM.INFO(IP ADDRESS)
ON ERROR IGNORE
WEB MQTT CONNECT "broker"
PRINT MM.ERRMSG$
ON ERROR CLEAR
PAUSE 2400
WEB SCAN
