' Every data form of WRITE and every receiving form of READ, through a
' generic device whose registers give back what was written.
OPTION BASE 1
DIM n%(3) = (7, 8, 9)
DIM f(2) = (1.9, -1.9)
DIM s$(3)
DIM big(300)
DIM small%(1)
DIM grid(2, 2)
I2C OPEN 100000
' Numbers truncate toward zero and keep their low 8 bits.
I2C WRITE &H40, 0, 6, 0, 1.9, -1, 256 + 65, -255.5, 1E300
' A string gives a byte per character, AND 255.
I2C WRITE &H40, 0, 4, 10, "AB" + CHR$(200)
' An array gives only the elements still missing: 2 numbers and 2 of n%().
I2C WRITE &H40, 0, 4, 20, 30, n%()
' An array first, the number after it dropped (n is 3).
I2C WRITE &H40, 0, 3, 40, f(), 99
' Data beyond n is dropped.
I2C WRITE &H40, 0, 3, 50, 1, 2, 3, 4
' A numeric array receives one byte per element.
I2C WRITE &H40, 0, 1, 0
I2C READ &H40, 0, 3, big()
PRINT big(1); big(2); big(3); big(4)
I2C WRITE &H40, 0, 1, 20
I2C READ &H40, 0, 3, n%()
PRINT n%(1); n%(2); n%(3)
' A string array receives one character per element.
I2C WRITE &H40, 0, 1, 11
I2C READ &H40, 0, 3, s$()
PRINT s$(1); ASC(s$(2)); ASC(s$(3))
' A numeric variable receives the first byte, a string all of them.
I2C WRITE &H40, 0, 1, 21
I2C READ &H40, 0, 4, x
PRINT x
I2C WRITE &H40, 0, 1, 10
I2C READ &H40, 0, 2, a$
PRINT a$; LEN(a$)
' An element receives the first byte too.
I2C WRITE &H40, 0, 1, 40
I2C READ &H40, 0, 2, big(300)
PRINT big(300)
I2C WRITE &H40, 0, 1, 50
I2C READ &H40, 0, 4, grid()
PRINT grid(1, 1); grid(2, 1); grid(1, 2); grid(2, 2)
' A READ of one byte fits a one-element array.
I2C WRITE &H40, 0, 1, 52
I2C READ &H40, 0, 1, small%()
PRINT small%(1); MM.I2C
