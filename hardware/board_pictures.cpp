// The two board pictures: their bytes are built into the program from
// resources/ (drawn by tools/board_pictures.cpp) and decoded once into the
// platform's images 0 and 1 at start-up.

#include "hardware/board_pictures.h"
#include <cstddef>
#include <QByteArray>
#include "platform/drawing.h"

namespace tarvelo {

// Made by cmake/embed_files.cmake from resources/pico.png and webmite.png.
extern const unsigned char pico_picture_png[];
extern const std::size_t pico_picture_png_size;
extern const unsigned char webmite_picture_png[];
extern const std::size_t webmite_picture_png_size;

static QByteArray bytes_of(const unsigned char* data, std::size_t size) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void load_board_pictures() {
  decode_image(pico_picture, bytes_of(pico_picture_png, pico_picture_png_size));
  decode_image(webmite_picture, bytes_of(webmite_picture_png, webmite_picture_png_size));
}

}  // namespace tarvelo
