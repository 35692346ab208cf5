// Pictures decoded by number and drawing on a canvas control.
#include <QApplication>
#include <QBuffer>
#include <QTimer>
#include <QWidget>
#include "platform/desktop_fixture.h"
#include "platform/drawing.h"

namespace tarvelo {
namespace {

using DrawingTest = DesktopTest;

// Encodes in memory, since the buffer writes straight into bytes. PNG is lossless, so the decoded
// picture must keep the exact size.
static QByteArray png_of(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST_F(DrawingTest, PicturesDecodeFromTheirBytesAndBadBytesLeaveNone) {
  QImage red(4, 3, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(decode_image(5, png_of(red)));
  EXPECT_TRUE(image_loaded(5));
  EXPECT_EQ(image_width(5), 4);
  EXPECT_EQ(image_height(5), 3);
  // A failed decode into a number already in use also drops the picture held there: 5 held the red
  // one until this call.
  EXPECT_FALSE(decode_image(5, QByteArray("not a picture")));
  EXPECT_FALSE(image_loaded(5));
  // The bytes are good here, so the refusal comes from the number: max_images itself lies outside
  // the range.
  EXPECT_FALSE(decode_image(max_images, png_of(red)));
  free_image(5);
}

TEST_F(DrawingTest, ACanvasShowsWhatWasDrawnWhenTheDrawingEnds) {
  ASSERT_TRUE(create_window(0, QStringLiteral("t"), 200, 100, window_resizable, -1));
  ASSERT_TRUE(create_control(7, 0, control_canvas, -1, QString()));
  ASSERT_TRUE(create_control(8, 0, control_label, -1, QStringLiteral("x")));
  set_control_rect(7, 0, 0, 60, 40);
  // Control 8 is a label, so the drawing is refused, and the refusal must not stand in the way of
  // the next begin.
  EXPECT_FALSE(begin_canvas_drawing(8));
  ASSERT_TRUE(begin_canvas_drawing(7));
  EXPECT_EQ(drawing_width(), 60);
  EXPECT_EQ(drawing_height(), 40);
  fill_box(0, 0, 60, 40, 0x102030);
  outline_box(10, 10, 20, 10, 0xFF0000);
  fill_circle(45, 20, 6, 0x00FF00);
  // Nothing shows until the drawing ends.
  EXPECT_EQ(canvas_pixel(7, 0, 0), -1);
  end_canvas_drawing();
  EXPECT_FALSE(canvas_drawing_active());
  EXPECT_EQ(canvas_pixel(7, 0, 0), 0x102030);
  EXPECT_EQ(canvas_pixel(7, 10, 10), 0xFF0000);
  // The outline stays inside the size it is given: from 10,10 at 20 by 10, the last column is 10 +
  // 20 - 1 = 29 and the last row 10 + 10 - 1 = 19.
  EXPECT_EQ(canvas_pixel(7, 29, 19), 0xFF0000);
  EXPECT_EQ(canvas_pixel(7, 15, 15), 0x102030);
  EXPECT_EQ(canvas_pixel(7, 45, 20), 0x00FF00);
  // A canvas 60 wide has columns 0 to 59. Outside it the answer is -1, which no 0xRRGGBB colour
  // can equal.
  EXPECT_EQ(canvas_pixel(7, 60, 0), -1);
}

TEST_F(DrawingTest, TextIsMeasuredAtSmallSizesAndCutShortToAWidth) {
  select_drawing_font(QStringLiteral("Segoe UI"), 5);
  const int small = drawing_text_width(QStringLiteral("GP26 - Analog  1.65V"));
  select_drawing_font(QStringLiteral("Segoe UI"), 10);
  const int large = drawing_text_width(QStringLiteral("GP26 - Analog  1.65V"));
  EXPECT_GT(small, 0);
  // The small text must be under two thirds of the large one: if large is 120, small must be below
  // 80. A font size held at some minimum above 5 could fail this.
  EXPECT_LT(small * 3, large * 2);
  EXPECT_EQ(drawing_text_height(QStringLiteral("a\nb")), 2 * drawing_text_height(QStringLiteral("a")));
  QString cut = elided_drawing_text(QStringLiteral("GP26 - Analog  1.65V"), large / 2);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
  // The ellipsis counts towards the width, so the cut text still fits the limit as a whole.
  EXPECT_LE(drawing_text_width(cut), large / 2);
}

int paintings = 0;
void count_painting() {
  ++paintings;
  // Beginning the drawing is what takes the stale mark away. The count goes up first, so a call is
  // counted even if the canvas refuses.
  if (begin_canvas_drawing(7)) end_canvas_drawing();
}

TEST_F(DrawingTest, AStaleCanvasIsDrawnOnceBeforeEventsAndBeforeAModalBox) {
  ASSERT_TRUE(create_window(0, QStringLiteral("t"), 200, 100, window_resizable, -1));
  ASSERT_TRUE(create_control(7, 0, control_canvas, -1, QString()));
  paintings = 0;
  for (int k = 0; k < 3; ++k) mark_canvas_stale(7, count_painting);
  EXPECT_TRUE(canvas_stale(7));
  EXPECT_EQ(paintings, 0);
  EventRecord event;
  wait_event(0, event);
  EXPECT_EQ(paintings, 1);
  EXPECT_FALSE(canvas_stale(7));
  wait_event(0, event);
  EXPECT_EQ(paintings, 1);
  // A box opened in the middle of the program's work shows the canvas as
  // the program has left it so far.
  mark_canvas_stale(7, count_painting);
  scripted_boxes = 0;
  // The box holds the program until it is closed, so its closing must be arranged beforehand. The
  // zero timer fires once the box's event loop runs.
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  show_message_box(box_information, QStringLiteral("t"), QStringLiteral("x"));
  scripted_boxes = 1;
  EXPECT_EQ(paintings, 2);
  // Drawing it sooner takes the mark away.
  mark_canvas_stale(7, count_painting);
  ASSERT_TRUE(begin_canvas_drawing(7));
  end_canvas_drawing();
  wait_event(0, event);
  // The count stays at 2 because the direct drawing did not go through count_painting and left no
  // mark for this wait to act on.
  EXPECT_EQ(paintings, 2);
}

}  // namespace
}  // namespace tarvelo
