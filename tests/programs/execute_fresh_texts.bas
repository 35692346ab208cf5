' EXECUTE of ever new texts, each calling a FUNCTION: its body's blocks
' (a FOR loop, END FUNCTION) are the program's own and run, though a block
' statement in the EXECUTE'd text itself is refused. The memo of statement
' heads starts over several times while EXECUTE'd statements run.
FOR i = 1 TO 20000
  EXECUTE "y = y + f(" + STR$(i) + ")"
NEXT
PRINT y; z
ON ERROR SKIP
EXECUTE "NEXT"
PRINT MM.ERRMSG$
FUNCTION f(n)
  FOR k = 1 TO 2
    IF n MOD 2 THEN z = z + 1 ELSE z = z - 1
  NEXT
  f = n MOD 3
END FUNCTION
