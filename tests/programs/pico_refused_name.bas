' A drive row that is not in the list is refused when its line comes due:
' the run stops as Stop does and the runner exits with 64
PRINT "started"
DO
  PAUSE 10
LOOP
