' Copy UF2 File... is the firmware button's caption only in BOOTSEL mode:
' pressing it otherwise is refused when the line comes due
PRINT "started"
DO
  PAUSE 10
LOOP
