' Removing a loop variable while its loop runs stops NEXT with a clear error
FOR i = 1 TO 3
  PRINT i
  ERASE i
NEXT
