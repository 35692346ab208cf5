' A pcf8574 event for an address where no device is refused the same way.
PRINT "started"
DO : PAUSE 10 : LOOP
