#pragma once

namespace tarvelo {

// Window 7, "Tarvelo - WS2812 LEDs": every strip the program lit, as rows
// of round LEDs on a canvas below a 28-pixel strip with the Always On Top
// box. The strips and where each LED goes are hardware/ws2812's; the
// window sizes itself to the drawing, at most its screen's height, and
// scrolls what does not fit.

// Its controls, in the frame made from its row (start-up).
void create_ws2812_window();
// Shows (1) or hides (0) the window; showing it draws the strips anew.
void show_ws2812(int shown);
// Sizes the window for the strips as they are and draws them.
void draw_ws2812_window();

void reset_ws2812_window();

}  // namespace tarvelo
