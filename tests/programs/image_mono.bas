' On a monochrome panel a picture keeps its colours; one larger than what
' is left of the screen is cut at its edges; SAVE IMAGE writes the whole
' screen and a clipped area (read back by tests/environment/image_runner_test).
OPTION LCDPANEL N5110
BOX 0, 0, 84, 48, 1, &H123456, &H123456
LOAD IMAGE "pic"
LOAD JPG "photo", 70, 40
SAVE IMAGE "shot"
SAVE IMAGE "part", 2, 1, 3, 100
PRINT MM.HRES; MM.VRES
FILES "*.bmp"
