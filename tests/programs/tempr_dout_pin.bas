' TEMPR takes a free pin for the sensor; a pin in another use stays as
' it is and still reads the temperature
SETPIN GP5, DOUT
PIN(GP5) = 1
PRINT TEMPR(GP5); PIN(GP5)
PRINT TEMPR(GP4)
TEMPR START 9
