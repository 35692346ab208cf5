count = count + 1
PRINT "slot 2, count"; count
FLASH CHAIN 3
