' Every refusal of PWM and SERVO, and the bad numbers: a refused statement
' leaves the outputs as they were (the last line of --pins).
ON ERROR IGNORE
Q$ = CHR$(34)
SETPIN GP4, PWM
PWM 2, 1000, 25
Try "PWM 8, 1000, 50"
Try "PWM -1, 1000"
Try "PWM VAL(" + Q$ + "NaN" + Q$ + "), 1000"
Try "PWM 2 1000"
Try "PWM 2, 0, 50"
Try "PWM 2, -5"
Try "PWM 2, VAL(" + Q$ + "NaN" + Q$ + ")"
Try "PWM 2, VAL(" + Q$ + "Infinity" + Q$ + "), 50"
Try "PWM 2, 100, 101"
Try "PWM 2, 100, -0.5"
Try "PWM 2, 100, VAL(" + Q$ + "NaN" + Q$ + ")"
Try "PWM 2, 100, 50, 60, 1 / 0"
Try "PWM 2, 100, 50 junk"
Try "PWM 2, OFF junk"
Try "PWM 5, 1000, 50"
Try "PWM 5, OFF"
Try "SERVO 8, 0"
Try "SERVO VAL(" + Q$ + "NaN" + Q$ + "), 0"
Try "SERVO 2 0"
Try "SERVO 2, 121"
Try "SERVO 2, 0, -120.5"
Try "SERVO 2, VAL(" + Q$ + "NaN" + Q$ + ")"
Try "SERVO 2, 0, 0, 0"
Try "SERVO 7, 0"
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB
