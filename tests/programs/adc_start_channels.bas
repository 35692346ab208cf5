' ADC START fills each array with its channel's voltage (the pin panel's
' slider), or scaled from 0 to 3.3 V onto lo to hi when a pair is given
' for that channel; the fourth channel reads VSYS / 3 whatever the pins.
' The pins are the program's AIN pins, so the sliders' events find them
' whenever they come.
SETPIN GP26, AIN
SETPIN GP27, AIN
SETPIN GP28, AIN
DIM a!(4), b!(4), c!(4), d!(4)
DIM m!(1, 2)
ADC OPEN 10000, 4
DO : PAUSE 5 : LOOP UNTIL PIN(GP28) > 0
ADC START a!(), b!(), c!(), d!()
PRINT a!(0); a!(4); b!(2); c!(3); " "; d!(1) = 1.6666666666666667
ADC START a!(), b!(), c!(), d!(), 0, 100, -1, 1, 10, 20, 0, 3.3
PRINT a!(1); b!(2); c!(3); d!(4)
' A pair for the first channels only; the others keep their volts
ADC START a!(), b!(), c!(), d!(), 100, 0
PRINT a!(2); b!(3); c!(0); " "; d!(0) = 1.6666666666666667
' One, two and three channels; a two-dimensional array counts its elements
ADC OPEN 10000, 1
ADC START m!(), 0, 1000
PRINT m!(0, 0); m!(1, 2)
ADC OPEN 10000, 2
ADC START a!(), b!(), 0, 10, 0, 10
PRINT a!(3); b!(3)
DO : PAUSE 5 : LOOP UNTIL PIN(GP26) > 3
ADC OPEN 10000, 3
ADC START a!(), b!(), c!()
PRINT a!(0); b!(0); c!(0)
