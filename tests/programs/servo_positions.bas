' SERVO sets each given output of its channel to a position, its duty and
' 50 Hz; PWM on the channel turns a servo back into a plain output that
' keeps the servo's duty until PWM gives it another. --pins shows both.
SETPIN GP10, PWM
SETPIN GP11, PWM
SERVO 5, 60, -120
SETPIN GP12, PWM
SERVO 6, 120
SETPIN GP2, PWM
SETPIN GP3, PWM
SERVO 1, 60
SERVO 1, , 30
PWM 1, 1000
PRINT MM.INFO(PIN GP10); " "; MM.INFO(PIN GP2); PIN(GP10); PIN(GP2)
' A servo set to PWM again still drives its position.
SETPIN GP12, PWM
