' A first start's bus holds a DS3231 at &H68 and an LM75 at &H48; nothing
' else answers, and a NACK is no error: MM.I2C tells the program.
PRINT "Start:"; MM.I2C
I2C OPEN 100000, 1000
FOR a = 0 TO 127
  I2C CHECK a
  IF MM.I2C = 0 THEN PRINT "Device at &H"; HEX$(a)
NEXT a
' A READ from an empty address leaves the variable alone and skips the rest.
x = 5
I2C READ &H21, 0, 1, x this is never read
PRINT "After NACK:"; x; MM.I2C
I2C READ &H48, 0, 1, x
PRINT "After ACK:"; MM.I2C
I2C WRITE &H22, 0, 2, 1, 2
PRINT "Write NACK:"; MM.I2C
' Addresses no device can have answer as no device.
FOR k = 1 TO 5
  READ v
  I2C WRITE v, 0, 1, 0
  PRINT "Address"; k; MM.I2C;
  I2C CHECK v
  PRINT MM.I2C
NEXT k
DATA 200, -1, 1E300, 127.5, 104.4
PRINT "NaN:";
I2C WRITE VAL("NaN"), 0, 1, 0
PRINT MM.I2C;
I2C READ VAL("-Infinity"), 0, 1, x
PRINT MM.I2C
' The run's end sets MM.I2C back to 0 (typed after the run: i2c_nack.type).
