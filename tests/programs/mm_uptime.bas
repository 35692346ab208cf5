' MM.INFO(UPTIME) counts the seconds since the simulated Pico started; a
' run's start and TIMER = set TIMER only
up = MM.INFO(UPTIME)
TIMER = 500000
PRINT TIMER >= 500000; MM.INFO(UPTIME) - up < 100
' In seconds with their fractions: milliseconds would give 300 or more; the
' wide upper bound leaves room for a loaded machine, and the lower one for
' two readings 300 ms apart whose difference rounds just below 0.3
PAUSE 300
d = MM.INFO(UPTIME) - up
PRINT d >= 0.299; d < 30; up >= 0; up < 100
