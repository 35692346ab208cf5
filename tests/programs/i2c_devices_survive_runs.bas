' Runs never reset the devices: what one run writes, the next reads.
I2C OPEN 100000
I2C WRITE &H50, 0, 2, 0, 0
I2C READ &H50, 0, 1, b
I2C WRITE &H48, 0, 1, 3
I2C READ &H48, 0, 1, t
PRINT "EEPROM byte:"; b; "  Tos high:"; HEX$(t)
I2C WRITE &H50, 0, 3, 0, 0, b + 1
I2C WRITE &H48, 0, 3, 3, t + 1, 0
