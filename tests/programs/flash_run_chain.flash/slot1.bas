count = 1
PRINT "slot 1"
FLASH CHAIN 2
