' What the Pulse / Distance window's track bars and boxes set, through the
' events: the readings, "No echo" and "No pulse", and unticking them again.
SETPIN GP2, DIN
PRINT DISTANCE(GP3); PULSIN(GP2, 1)
PAUSE 1200
PRINT DISTANCE(GP3); PULSIN(GP2, 1); PULSIN(GP2, 1, 700); PULSIN(GP2, 1, 800)
PAUSE 1200
PRINT DISTANCE(GP3, GP4); PULSIN(GP2, 1)
PAUSE 1200
PRINT DISTANCE(GP3); PULSIN(GP2, 0, 2000, 900)
