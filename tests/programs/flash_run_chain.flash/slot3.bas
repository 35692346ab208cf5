PRINT "slot 3, count"; count + 1
