#pragma once

namespace tarvelo {

// The pictures of the boards the pin panel draws, by their image numbers.
enum BoardPicture {
  pico_picture = 0,
  webmite_picture = 1,
};

constexpr int board_picture_width = 193;
constexpr int board_picture_height = 459;

// Decodes both pictures from the data held in the program (start-up).
void load_board_pictures();

}  // namespace tarvelo
