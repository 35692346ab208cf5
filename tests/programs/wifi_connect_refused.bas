' Each rule that refuses a join, in order, with its reason; a failed join
' ends the connection, and the WEB forms that need the network say so
ON ERROR IGNORE
WEB CONNECT "", "x": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB CONNECT "Cafe", "x": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB CONNECT "tarvelo", "quenbly": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB CONNECT "Tarvelo", "Quenbly": PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.INFO(IP ADDRESS)
WEB MQTT CONNECT "broker": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB NOSUCH 1: PRINT MM.ERRMSG$: ON ERROR CLEAR
' The scan needs no connection
WEB SCAN
' The forms refused before anything is tried
WEB CONNECT "Tarvelo": PRINT MM.ERRMSG$: ON ERROR CLEAR
WEB CONNECT "Tarvelo", "quenbly" extra: PRINT MM.ERRMSG$: ON ERROR CLEAR
' OPTION WIFI reports in the status bar only, and the run goes on
OPTION WIFI "Cafe", "x"
PRINT MM.ERRMSG$; MM.INFO(IP ADDRESS)
OPTION WIFI "Guest"
PRINT MM.INFO(IP ADDRESS)
OPTION WIFI "Tarvelo", "not it"
PRINT MM.INFO(IP ADDRESS)
OPTION WIFI ""
PRINT MM.INFO(IP ADDRESS)
' WEB CONNECT alone now tries what OPTION WIFI left: no name at all
WEB CONNECT: PRINT MM.ERRMSG$: ON ERROR CLEAR
