' PWM on one and on both outputs of a channel, the empty A place, values
' past the second duty, a frequency alone and OFF; --pins shows what each
' left. A PWM pin reads its level, 0, through PIN( ).
SETPIN GP4, PWM
SETPIN GP5, PWM
PWM 2, 1000, 25
PWM 2, 1000, , 75
SETPIN GP6, PWM2A
PWM 3, 2000, 10, 20, 30, , 40,
SETPIN GP8, PWM
PWM 4, 100, 33.3
PWM 4, 300
SETPIN GP0, PWM
SETPIN GP1, PWM
PWM 0, 500, 50, 50
PWM 0, OFF
' GP18 and GP19 serve channel 1 with GP2 and GP3; a duty of -1 is no duty.
SETPIN GP2, PWM
SETPIN GP19, PWM
PWM 1, 1500, 40, 60
PWM 1, 1500, -1, 70
PRINT MM.INFO(PIN GP4); PIN(GP4); PIN(GP5)
