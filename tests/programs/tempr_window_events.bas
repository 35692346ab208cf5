' The DS18B20 window's track bar and "No sensor" box, moved by events,
' reach TEMPR at each precision's resolution (rounding half away from 0)
SUB waitfor(old)
  LOCAL t = TIMER
  DO WHILE TEMPR(GP4, 0) = old AND TIMER - t < 3000 : LOOP
END SUB
SUB readings
  LOCAL p
  FOR p = 0 TO 3
    TEMPR START GP4, p, 0
    PRINT TEMPR(GP4);
  NEXT
  PRINT
END SUB
waitfor 21.5 : readings
waitfor 21.75 : readings
waitfor -0.25 : readings
waitfor -55 : PRINT TEMPR(GP4, 0)
waitfor 125 : PRINT TEMPR(GP4, 0)
waitfor 1000 : PRINT TEMPR(GP4, 0)
