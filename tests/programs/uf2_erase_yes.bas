' The firmware update from the Pico Device window: UPDATE FIRMWARE, then
' Copy UF2 File... with the file the answers give
PRINT "before the update"
