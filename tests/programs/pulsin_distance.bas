' PULSIN with each timeout form and DISTANCE with one and two pins, at the
' Pulse / Distance window's start readings (1500 us and 100 cm); --pins
' shows the sensor's pins.
SETPIN GP2, DIN
SETPIN GP6, INTH, Edge
PRINT PULSIN(GP2, 1); PULSIN(GP2, 0, 1000); PULSIN(GP2, 1, 1500)
PRINT PULSIN(GP2, 1, 1000, 2000); PULSIN(GP2, 1, 2000, 1000); PULSIN(GP6, 1)
PRINT DISTANCE(GP3); " "; MM.INFO(PIN GP3)
PRINT DISTANCE(GP3, GP4); " "; MM.INFO(PIN GP3); " / "; MM.INFO(PIN GP4)
' A pin in another use is not taken by the sensor.
PRINT DISTANCE(GP2); " "; MM.INFO(PIN GP2)
SUB Edge
END SUB
