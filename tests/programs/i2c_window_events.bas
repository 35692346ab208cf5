' The I2C Devices window's temperature field (Set) and the PCF8574's input
' boxes, set by events, reach the program's reads: each read comes after
' the events before it.
DIM r%(1)
I2C OPEN 100000, 1000
FOR pass = 1 TO 2
  PAUSE 1000
  I2C WRITE &H48, 0, 1, 0
  I2C READ &H48, 0, 2, r%()
  PRINT "LM75:"; HEX$(r%(0)); " "; HEX$(r%(1))
  I2C WRITE &H68, 0, 1, &H11
  I2C READ &H68, 0, 2, r%()
  PRINT "DS3231:"; HEX$(r%(0)); " "; HEX$(r%(1))
  I2C READ &H20, 0, 1, a
  PRINT "PCF8574:"; BIN$(a, 8)
NEXT
I2C CLOSE
