' Each IR refusal and the message it gives.
ON ERROR IGNORE
Try "IR D, K, OnIR"
Try "SETPIN GP7, IR"
Try "SETPIN GP6, IR"
Try "IR D$, K, OnIR"
Try "IR D K, OnIR"
Try "IR D, K$, OnIR"
Try "IR , K, OnIR"
Try "IR D, K"
Try "IR D, K, Nosuch"
Try "IR D, K,"
Try "IR D, K, OnIR junk"
Try "IR SEND GP3, 32, 1"
Try "IR SEND GP3, 1, 128"
Try "IR SEND GP3, -1, 0"
Try "IR SEND GP3, 31.5, 0"
Try "IR SEND GP3, VAL(" + CHR$(34) + "NaN" + CHR$(34) + "), 1"
Try "IR SEND GP3, 1, 1E300"
Try "IR SEND GP3 1, 1"
Try "IR SEND GP3, 1"
Try "IR SEND GP3, 1, 1 2"
Try "IR SEND GP41, 1, 1"
Try "IR CLOSE now"
' A label serves as the routine, and the lowest IR pin is the receiver.
Try "IR Dev, Key, Here"
PRINT "new globals:"; Dev; Key
END

SUB Try(s$)
  EXECUTE s$
  PRINT s$; " -> "; MM.ERRMSG$
  ON ERROR CLEAR
END SUB

SUB OnIR
END SUB

Here:
IRETURN
