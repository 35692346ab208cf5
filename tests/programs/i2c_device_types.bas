' Every device type's registers, over I2C and I2C2 (one table serves both).
DIM r%(18)
I2C OPEN 100000, 1000
I2C2 OPEN 400000
' LM75 at 22.5 C and at -10.5 C: the temperature word, high byte first.
I2C WRITE &H48, 0, 1, 0
I2C READ &H48, 0, 2, r%()
PRINT "LM75 22.5:"; HEX$(r%(0)); " "; HEX$(r%(1))
I2C2 WRITE &H49, 0, 1, 0
I2C2 READ &H49, 0, 2, r%()
PRINT "LM75 -10.5:"; HEX$(r%(0)); " "; HEX$(r%(1))
' Thyst and Tos start at 75 and 80 C; a pair stores, a second pair stores again.
I2C WRITE &H48, 0, 1, 2
I2C READ &H48, 0, 2, r%()
PRINT "Thyst:"; HEX$(r%(0)); " "; HEX$(r%(1))
I2C WRITE &H48, 0, 3, 3, &H50, &H00
I2C READ &H48, 0, 2, r%()
PRINT "Tos:"; HEX$(r%(0)); " "; HEX$(r%(1))
I2C WRITE &H48, 0, 5, 3, &H50, &H00, &H51, &H80
I2C READ &H48, 0, 2, r%()
PRINT "Tos again:"; HEX$(r%(0)); " "; HEX$(r%(1))
' The configuration gives its one byte each time; the temperature ignores writes.
I2C WRITE &H48, 0, 2, 1, &H1A
I2C READ &H48, 0, 3, r%()
PRINT "Config:"; HEX$(r%(0)); " "; HEX$(r%(1)); " "; HEX$(r%(2))
I2C WRITE &H48, 0, 3, 0, &H10, &H00
I2C READ &H48, 0, 2, r%()
PRINT "Still 22.5:"; HEX$(r%(0)); " "; HEX$(r%(1))
' PCF8574 with inputs &HF0: the pins show inputs AND outputs.
I2C2 WRITE &H20, 0, 1, &H3C
I2C2 READ &H20, 0, 1, p
PRINT "PCF8574:"; HEX$(p)
I2C2 WRITE &H20, 0, 2, &HFF, &H0F
I2C2 READ &H20, 0, 2, r%()
PRINT "PCF8574 last byte:"; HEX$(r%(0)); " "; HEX$(r%(1))
' 24C32: erased to &HFF; the pointer wraps from &HFFF to 0.
I2C WRITE &H50, 0, 2, 1, 0
I2C READ &H50, 0, 2, r%()
PRINT "24C32 erased:"; HEX$(r%(0)); " "; HEX$(r%(1))
I2C WRITE &H50, 0, 4, &H0F, &HFF, 1, 2
I2C2 WRITE &H50, 0, 2, &H0F, &HFF
I2C2 READ &H50, 0, 3, r%()
PRINT "24C32 wrap:"; r%(0); r%(1); r%(2)
' A 16-bit address: &H1F keeps only its low four bits as the high part.
I2C WRITE &H50, 0, 3, &H1F, &H34, 99
I2C WRITE &H50, 0, 2, &H0F, &H34
I2C READ &H50, 0, 1, b
PRINT "24C32 at &HF34:"; b
' Generic with 16 registers: the pointer is taken modulo the count.
I2C WRITE &H40, 0, 2, 20, 7
I2C WRITE &H40, 0, 1, 4
I2C READ &H40, 0, 1, g
PRINT "Generic reg 4:"; g
I2C2 WRITE &H40, 0, 3, 15, 8, 9
I2C2 WRITE &H40, 0, 1, 15
I2C2 READ &H40, 0, 2, r%()
PRINT "Generic wrap:"; r%(0); r%(1)
' Generic with 4 registers reads round its file.
I2C WRITE &H41, 0, 5, 0, 1, 2, 3, 4
I2C READ &H41, 0, 6, r%()
PRINT "Generic 4:"; r%(0); r%(1); r%(2); r%(3); r%(4); r%(5)
' DS3231: the time set through its registers is what RTC GETTIME gives DATE$ and TIME$.
I2C WRITE &H68, 0, 8, 0, &H30, &H15, &H10, 1, &H12, &H05, &H31
RTC GETTIME
PRINT "DS3231: "; DATE$; " "; LEFT$(TIME$, 5)
I2C2 WRITE &H68, 0, 1, 1
I2C2 READ &H68, 0, 6, r%()
PRINT "Registers 1 to 6:"; HEX$(r%(0)); " "; HEX$(r%(1)); " "; HEX$(r%(2)); " "; HEX$(r%(3)); " "; HEX$(r%(4)); " "; HEX$(r%(5))
' A month 13 is no date: the clock stays.
I2C WRITE &H68, 0, 2, 5, &H13
RTC GETTIME
PRINT "Month 13: "; DATE$
' Register 4 alone moves only the day of the month.
I2C WRITE &H68, 0, 2, 4, &H20
RTC GETTIME
PRINT "Day 20: "; DATE$; " "; LEFT$(TIME$, 5)
' The temperature registers: 22.5 C is 22 and &H80; a write of 25.25 C reads back.
I2C WRITE &H68, 0, 1, 17
I2C READ &H68, 0, 2, r%()
PRINT "Temperature:"; r%(0); " "; HEX$(r%(1))
I2C WRITE &H68, 0, 3, 17, 25, &H40
I2C WRITE &H68, 0, 1, 17
I2C READ &H68, 0, 2, r%()
PRINT "Temperature now:"; r%(0); " "; HEX$(r%(1))
' The control register starts at &H1C.
I2C WRITE &H68, 0, 1, 14
I2C READ &H68, 0, 1, c
PRINT "Control:"; HEX$(c)
' The pointer wraps from 18 to 0: a write from 18 on sets the seconds and minutes.
' (A read across the seconds would log a byte the wall clock can move.)
I2C WRITE &H68, 0, 4, 18, &H40, 0, &H45
RTC GETTIME
PRINT "After 18: "; LEFT$(TIME$, 5); " "; MID$(TIME$, 7, 2) < "30"
