' Break pauses the run: a click on GP2 meanwhile waits until Break again
' lets the run go on, so its routine sees a late TIMER. Stop ends the run.
SETPIN GP2, INTB, Clicked
DO
  PAUSE 10
LOOP

SUB Clicked
  PRINT "clicked"; PIN(GP2); "  after the pause:"; TIMER >= 240
END SUB
