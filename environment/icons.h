#pragma once
#include <QImage>

namespace tarvelo {

constexpr int toolbar_icon_size = 24;

// The toolbar icon of a menu id, drawn in code on a transparent 24 x 24
// image; a null image for an id that has none.
QImage draw_toolbar_icon(int id);

}  // namespace tarvelo
