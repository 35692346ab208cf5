' In a program the word alone is the statement, and a refusal stops the run.
SPI2 OPEN 1000000
PRINT SPI2(1); SPI2(&H80 + 4 * 16); SPI2(0)
SPI2
