' OPTION WIFI and WEB CONNECT join each built-in network; the WiFi Sim
' log (stderr) tells each join, with the address the WebMite got
OPTION WIFI "Neighbours WiFi", "plomby"
PRINT MM.INFO(IP ADDRESS)
' An open network takes any password
WEB CONNECT "Guest", "any password at all"
WEB CONNECT "Tarvelo", "quenbly"
' No arguments: the network joined last, with its password checked
WEB CONNECT
' The fourth argument is the address; the rest is read leniently, a bare
' word or an empty array among it
DIM m%(1)
WEB CONNECT "Guest", "", "pico", "10.1.2.3", "255.0.0.0", m%(), SUBNET_WORD
PRINT MM.INFO(IP ADDRESS)
' OPTION WIFI takes an address as its fourth value too
OPTION WIFI "Tarvelo", "quenbly", "pico", "10.9.8.7"
PRINT MM.INFO$(IP ADDRESS)
