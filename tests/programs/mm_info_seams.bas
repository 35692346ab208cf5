' The MM. values and MM.INFO items of the board's hardware and network,
' each read at the start of a run: the ADC (no ADC RUN yet), the reset
' cause, the watchdog, the WiFi's address and the network's messages
' (power on, no watchdog, joined at start, no message yet)
ON ERROR IGNORE
PRINT MM.INFO(ADC): PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.INFO(BOOT): PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.WATCHDOG: PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.INFO(IP ADDRESS): PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.MESSAGE$: PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.TOPIC$: PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.ADDRESS$: PRINT MM.ERRMSG$: ON ERROR CLEAR
' On a WebMite the IP item's other forms, and the WiFi chip's pins
PRINT MM.INFO(IP): PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.INFO(PIN GP25): PRINT MM.ERRMSG$: ON ERROR CLEAR
PRINT MM.INFO$(DEVICE); " "; MM.INFO(CPUSPEED)
