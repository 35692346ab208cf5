#pragma once
#include <cstdint>
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tarvelo {

// Pictures between drive A: and the screen, and the colour function RGB( ).

// The 25 colour names of RGB(name): "|" + name + "=" + six hexadecimal
// digits for each, closed by a final "|".
extern const QString colour_name_table;

// A picture is refused before it is decoded when its header gives a side
// past this or a decoded size past picture_byte_limit (4 bytes a pixel);
// a file past the byte limit is refused unread.
constexpr int64_t picture_side_limit = 16384;
constexpr int64_t picture_byte_limit = int64_t{256} * 1024 * 1024;

// LOAD IMAGE / BMP ("bmp"), LOAD JPG ("jpg") and LOAD PNG ("png") with the
// text after the word: file$ [, x [, y]].
void load_image_command(const QString& rest, const QString& default_extension);
// SAVE IMAGE file$ [, x, y, w, h] with the text after IMAGE.
void save_image_command(const QString& rest);

// A BMP, JPEG or PNG picture from its bytes, the decoder chosen by what
// the bytes hold; 0 decoded, 1 not such a picture, 2 too large.
enum PictureReading { picture_decoded = 0, picture_unreadable, picture_too_large };
int decode_picture(const QByteArray& bytes, QImage& picture);
// The image as a 24-bit bottom-up BMP file.
QByteArray bmp_file_bytes(const QImage& image);

struct ValueRecord;
// RGB(red, green, blue) or RGB(colourname), with the scan after "RGB".
void rgb_function(ValueRecord& out);

}  // namespace tarvelo
