' The hardware watchdog fires the same way, with its own reset cause
WATCHDOG HW 150
DO
LOOP
