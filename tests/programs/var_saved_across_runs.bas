' VAR SAVE keeps variables for the next run: arrays (only the elements
' made), strings beyond ASCII, integers; VAR RESTORE inside a SUB writes
' the globals and leaves a CONST alone. The events run this program twice.
CONST limit = 5
DIM grid%(2, 3), words$(4), runs% = 0, note$, ratio
SUB bring_back
  LOCAL runs%
  VAR RESTORE
END SUB
bring_back
IF runs% = 0 THEN
  runs% = 1
  grid%(1, 2) = -9007199254740991
  grid%(2, 3) = 12
  words$(3) = "Grüße, 東京 €"
  note$ = "ok"
  ratio = 0.1
  VAR SAVE grid%(), words$(), runs%, note$, ratio
  PRINT "saved"
  END
ENDIF
PRINT "run"; runs% + 1; " limit"; limit
PRINT grid%(1, 2), grid%(2, 3), grid%(0, 0)
PRINT words$(3); "|"; words$(1); "|"; note$
PRINT ratio = 0.1, BOUND(grid%(), 2)
