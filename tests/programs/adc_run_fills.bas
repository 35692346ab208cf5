' ADC RUN fills the first array, then the second, then the first again,
' every elements x 8 / frequency (here 10 x 8 / 1000 Hz = 80 ms); each
' element packs eight samples (volts / 3.3 x 255, the first in the lowest
' byte), the channels taking turns from one element into the next.
' MM.INFO(ADC) tells the array filled last. GP26 is the program's AIN
' pin, so the sliders' events find it whenever they come.
SETPIN GP26, AIN
DIM a%(9), b%(9)
ADC OPEN 1000, 3
DO : PAUSE 5 : LOOP UNTIL PIN(GP26) > 0
ADC RUN a%(), b%()
PRINT "started:"; MM.INFO(ADC); a%(0)
t = TIMER
DO : LOOP UNTIL MM.INFO(ADC) = 1
PRINT "first:"; MM.INFO(ADC); "  "; HEX$(a%(0)); " "; HEX$(a%(1)); " "; HEX$(a%(2)); " "; HEX$(a%(9)); b%(0)
DO : LOOP UNTIL MM.INFO(ADC) = 2
p = TIMER - t
PRINT "second:"; MM.INFO(ADC); "  "; HEX$(b%(0)); " "; HEX$(b%(1)); " 80 ms or more:"; p >= 80
' With GP26 at 0 V the next two fills are all zero
SetVolts
NextFill
NextFill
PRINT "at 0 V:"; a%(0); b%(0)
ADC CLOSE
PRINT "closed:"; MM.INFO(ADC)
' 3.3 V is sample 255 in every byte: all 64 bits set, -1 as an integer
ADC OPEN 1000, 1
DIM c%(0), d%(0)
DO : PAUSE 5 : LOOP UNTIL PIN(GP26) > 3
ADC RUN c%(), d%()
DO : LOOP UNTIL MM.INFO(ADC) = 1
PRINT "full scale:"; c%(0)
END

SUB SetVolts
  DO : PAUSE 5 : LOOP UNTIL PIN(GP26) = 0
END SUB

SUB NextFill
  LOCAL m = MM.INFO(ADC)
  DO : LOOP UNTIL MM.INFO(ADC) <> m
END SUB
