' The Pico Device window's buttons through the runner's pico events: the
' program saved into slot 2, OPTION AUTORUN 2 and Reset run the slot, a
' program loaded from a folder of drive A:
OPTION AUTORUN 2
PRINT "program in memory"
