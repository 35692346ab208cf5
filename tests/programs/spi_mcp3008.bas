' The MCP3008 on SPI and SPI2 answers the usual exchange 1, &H80 + 16 x
' channel, 0 with 0, the reading's top two bits and its low byte.
SPI OPEN 1000000, 0, 8
FOR ch = 1 TO 7
  a = SPI(1): b = SPI(&H80 + ch * 16): c = SPI(0)
  PRINT "Channel"; ch; ":"; a; b; c; " ="; b * 256 + c
NEXT ch
' Channel 0 is a slow sine between 12 and 1012.
a = SPI(1): b = SPI(&H80): c = SPI(0)
v = b * 256 + c
PRINT "Channel 0 in range:"; v >= 12 AND v <= 1012
' A byte without the start bit is answered 0 and the device goes on waiting;
' the single-ended bit 7 is not looked at.
PRINT "Start bit:"; SPI(0); SPI(&H90); SPI(1); SPI(&H30); SPI(0)
' Numbers truncate toward zero; NaN and values of 2^63 or more give 0.
PRINT "Truncated:"; SPI(VAL("NaN")); SPI(1E19); SPI(-1E19); SPI(0.9); SPI(&H90)
PRINT "Minus one starts:"; SPI(-1); SPI(1.9 * 16 + 0.5); SPI(0)
' SPI2 has a converter of its own, in its own state.
SPI2 OPEN 500000
x = SPI(1)
PRINT "SPI2:"; SPI2(1); SPI2(&H30); SPI2(0);
PRINT "  SPI goes on:"; SPI(&H20); SPI(0)
' WRITE drops the answers; READ sends zeros and stores what comes back.
DIM r%(2), s$(2), q%(2) = (1, &H90, 0)
SPI WRITE 2, 1, &HF0
SPI READ 1, r%()
PRINT "Write then read:"; r%(0)
SPI WRITE 3, q%()
SPI WRITE 2, 1, &HD0
SPI READ 3, r%()
PRINT "Array read:"; r%(0); r%(1); r%(2)
SPI WRITE 2, CHR$(1) + CHR$(&HA0)
SPI READ 2, a$
PRINT "String read:"; LEN(a$); ASC(LEFT$(a$, 1)); ASC(RIGHT$(a$, 1))
SPI2 WRITE 2, 1, "P"
SPI2 READ 1, s$()
PRINT "String array:"; ASC(s$(0))
SPI2 WRITE 2, 1, &H50
SPI2 READ 2, n
PRINT "Number gets the first byte:"; n
' OPEN starts the converter waiting for the start bit again.
SPI WRITE 1, 1
SPI OPEN 1000000
PRINT "After OPEN:"; SPI(&H90); SPI(0)
SPI CLOSE
SPI2 CLOSE
