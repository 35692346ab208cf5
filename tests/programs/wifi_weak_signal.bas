' The settings give a joined network with a signal too weak to hold
' (-91 dBm) and values past their bounds: the channel 14 and the signals
' -20 and -120 dBm are read as channel 6, -30 and -95 dBm
WEB SCAN
ON ERROR IGNORE
WEB CONNECT "Workshop", "bench": PRINT MM.ERRMSG$: ON ERROR CLEAR
' Not connected now: the list shows the network's own signal, and the
' weak live signal keeps any network from being joined
WEB SCAN
WEB CONNECT "Shed", "": PRINT MM.ERRMSG$: ON ERROR CLEAR
OPTION WIFI "Workshop", "bench"
PRINT MM.INFO(IP ADDRESS)
