' LOAD IMAGE, BMP, JPG and PNG: the decoder chosen by the file's content,
' the picture drawn at its own size with its colours as they are, cut at
' the screen's edges (negative, edge and huge positions), and every
' refusal. The screen is read back by tests/environment/image_runner_test.
SUB try(command$)
  ON ERROR SKIP
  EXECUTE command$
  IF MM.ERRNO THEN PRINT command$; ": "; MM.ERRMSG$ ELSE PRINT command$; ": done"
END SUB
q$ = CHR$(34)
try "LOAD IMAGE " + q$ + "pic" + q$
OPTION LCDPANEL ILI9341
try "LOAD IMAGE " + q$ + "pic" + q$
try "LOAD PNG " + q$ + "pic" + q$ + ", 10"
try "LOAD JPG " + q$ + "photo" + q$ + ", 20, 0"
try "LOAD JPG " + q$ + "fake" + q$ + ", 60, 0"
try "LOAD BMP " + q$ + "pic.png" + q$ + ", 70"
try "LOAD IMAGE " + q$ + "A:/pic.bmp" + q$ + ", -2, 100"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 100, -1"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 318, 238"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", , 50"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 1E300, 5"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", -1E300, 5"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 5, VAL(" + q$ + "+Infinity" + q$ + ")"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", VAL(" + q$ + "NaN" + q$ + ")"
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 1, VAL(" + q$ + "NaN" + q$ + ")"
try "LOAD IMAGE " + q$ + "nothere" + q$
try "LOAD JPG " + q$ + "nothere" + q$
try "LOAD IMAGE " + q$ + "notes.bmp" + q$
try "LOAD PNG " + q$ + "notes.bmp" + q$
try "LOAD IMAGE " + q$ + "huge.png" + q$
try "LOAD IMAGE " + q$ + "vast.png" + q$
try "LOAD IMAGE " + q$ + "wide" + q$
try "LOAD IMAGE " + q$ + "B:/pic" + q$
try "LOAD IMAGE " + q$ + "pic" + q$ + ", 1, 2, 3"
try "LOAD IMAGE " + q$ + "pic" + q$ + " 1"
try "LOAD IMAGE 5"
try "SAVE IMAGE " + q$ + "whole" + q$
try "SAVE IMAGE " + q$ + "corner.bmp" + q$ + ", -10, -10, 30, 30"
try "SAVE IMAGE " + q$ + "edge" + q$ + ", 300, 230, 1E300, VAL(" + q$ + "+Infinity" + q$ + ")"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 320"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 0, 240"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 10, 10, 0, 5"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 10, 10, 5, -5"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 1E300"
try "SAVE IMAGE " + q$ + "out" + q$ + ", -1E300, 0, 5, 5"
try "SAVE IMAGE " + q$ + "out" + q$ + ", 0, 0, VAL(" + q$ + "NaN" + q$ + ")"
try "SAVE IMAGE " + q$ + "folder.bmp" + q$
try "SAVE IMAGE " + q$ + "B:/out" + q$
FILES "*.bmp"
