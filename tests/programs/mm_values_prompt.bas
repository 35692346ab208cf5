' After the run, the command box reads the facts of the stopped board
count = 2
DIM values(4)
values(1) = 7
ON ERROR SKIP
ERROR "noted"
PRINT "line"; MM.ERRLINE; " of a run at line "; MM.INFO(LINE)
