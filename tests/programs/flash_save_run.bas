' A program saved to a slot runs back from it once the code window is empty
PRINT "from slot 2"
