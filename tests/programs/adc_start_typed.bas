' The arrays and a SUB for the commands typed after the run: ADC START
' typed in the command box does not wait, inside a SUB it calls it does.
DIM a!(999)
SUB Sample
  ADC START a!()
END SUB
