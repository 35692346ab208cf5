' An i2ctemp event for an address with no DS3231 or LM75 (a PCF8574 is
' there) is refused when it comes due: the run is stopped as Stop does.
PRINT "started"
DO : PAUSE 10 : LOOP
