' The devices a hand-edited settings group gives: short entries keep 0 in
' their missing fields, an entry whose address is taken or outside &H08 to
' &H77 is skipped, and only the first 16 entries are read.
DIM r%(15)
I2C OPEN 100000
FOR a = 0 TO 127
  I2C CHECK a
  IF MM.I2C = 0 THEN PRINT "&H"; HEX$(a); " ";
NEXT a
PRINT
' The short LM75: temperature 0 and Thyst 0.
I2C WRITE &H48, 0, 1, 0
I2C READ &H48, 0, 2, r%()
PRINT "LM75:"; r%(0); r%(1);
I2C WRITE &H48, 0, 1, 2
I2C READ &H48, 0, 2, r%()
PRINT r%(0); r%(1)
' Type 0 is a generic device; a register count of 0 makes 1 register.
I2C WRITE &H10, 0, 2, 0, 5
I2C READ &H10, 0, 2, r%()
PRINT "Type 0:"; r%(0); r%(1)
' The PCF8574's inputs are the fifth field.
I2C READ &H20, 0, 1, p
PRINT "PCF8574:"; p
' Mem fills from byte 0 up to the first pair that is not hexadecimal.
I2C WRITE &H50, 0, 2, 0, 0
I2C READ &H50, 0, 4, r%()
PRINT "24C32:"; r%(0); r%(1); r%(2); r%(3)
' Temperatures that are no number read as 0; one out of range is held to -128.
FOR a = &H49 TO &H4B
  I2C WRITE a, 0, 1, 0
  I2C READ a, 0, 2, r%()
  PRINT "LM75 &H"; HEX$(a); ": "; HEX$(r%(0)); " "; HEX$(r%(1))
NEXT a
' A generic device has 1 to 256 registers: 300 is 256, -5 is 1; keys are
' read in any case.
I2C WRITE &H60, 0, 2, 255, 9
I2C WRITE &H60, 0, 1, 255
I2C READ &H60, 0, 2, r%()
PRINT "256 registers:"; r%(0); r%(1)
I2C WRITE &H61, 0, 3, 0, 4, 6
I2C READ &H61, 0, 1, g
PRINT "1 register:"; g
I2C READ &H62, 0, 3, r%()
PRINT "Mem13:"; r%(0); r%(1); r%(2)
