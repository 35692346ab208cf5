' PULSE inverts a DOUT pin's level for its width and turns it back once the
' width has passed (measured with TIMER); a retriggered pulse only moves its
' end; 0.2 ms lasts a whole millisecond; 0 and -3 do nothing.
SETPIN GP5, DOUT
t = TIMER
PULSE GP5, 10
PRINT "during"; PIN(GP5)
DO WHILE PIN(GP5) = 1 : LOOP
PRINT "after"; PIN(GP5); " at least 10 ms:"; TIMER - t >= 10
' On a high pin the pulse is low.
PIN(GP5) = 1
PULSE GP5, 100000
PRINT "low pulse"; PIN(GP5)
t = TIMER
PULSE GP5, 20
PRINT "retriggered"; PIN(GP5)
DO WHILE PIN(GP5) = 0 : LOOP
e = TIMER - t
PRINT "back high"; PIN(GP5); " after 20 ms or more:"; e >= 20; " long before 100 s:"; e < 50000
t = TIMER
PULSE GP5, 0.2
PRINT "0.2 ms"; PIN(GP5)
DO WHILE PIN(GP5) = 0 : LOOP
PRINT "lasted at least 1 ms:"; TIMER - t >= 1
PULSE GP5, 0
PRINT "width 0"; PIN(GP5)
PULSE GP5, -3
PRINT "width -3"; PIN(GP5)
PAUSE 5
PRINT "still"; PIN(GP5)
' A width beyond any run is taken as the longest.
PULSE GP5, 1E300
PRINT "huge"; PIN(GP5)
