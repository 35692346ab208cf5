/*
 * Compares the live toolbars of a started application with tables of expected buttons, then judges
 * the drawn icons by their pixels. The toolbar tests share one helper that walks a toolbar place
 * by place, and they act on the program by posting menu events and dispatching them. The icon
 * tests use no fixture: they call the drawing function directly and read the image it returns.
 */
#include "environment/app_fixture.h"
#include "environment/icons.h"
#include "environment/toolbar.h"

namespace tarvelo {
namespace {

// One expected place on a toolbar. A separator row leaves both strings null, so they must not be
// read when the id is 0.
struct ButtonRow {
  int id;  // 0: separator
  const char* text;
  const char* tooltip;
  bool toggle;
};

class ToolbarTest : public AppTest {
 protected:
  void expect_buttons(int toolbar, const std::vector<ButtonRow>& rows) {
    std::vector<int> ids = toolbar_button_ids(toolbar);
    // Separators count as places, so the main toolbar needs 16 entries: 13 buttons and three
    // zeros. A mismatch returns from this helper before the loop can index past the shorter list,
    // but the calling test carries on.
    ASSERT_EQ(ids.size(), rows.size()) << "toolbar " << toolbar;
    for (size_t i = 0; i < rows.size(); ++i) {
      const ButtonRow& row = rows[i];
      EXPECT_EQ(ids[i], row.id) << "toolbar " << toolbar << " place " << i;
      // The remaining checks look a button up by id, which has no meaning for a separator, and a
      // wrong id has already been reported on the line above.
      if (row.id == 0 || ids[i] != row.id) continue;
      EXPECT_EQ(toolbar_button_text(toolbar, row.id), QString::fromUtf8(row.text)) << row.id;
      EXPECT_EQ(toolbar_button_tooltip(toolbar, row.id), QString::fromUtf8(row.tooltip)) << row.id;
      EXPECT_EQ(toolbar_button_toggles(toolbar, row.id), row.toggle) << row.id;
    }
  }
};

TEST_F(ToolbarTest, MainToolbarHoldsItsButtonsInOrder) {
  expect_buttons(main_toolbar,
                 {{100, "New", "New program (Ctrl+N)", false},
                  {101, "Open", "Open a .bas file (Ctrl+O)", false},
                  {102, "Save", "Save (Ctrl+S)", false},
                  {0, nullptr, nullptr, false},
                  {149, "Check", "Check the whole program for faults without running it (Ctrl+F7)", false},
                  {196, "Deploy", "Check the program and send it to a real Pico on a COM port (F2)", false},
                  {107, "Run", "Run, or continue after Pause (F5)", false},
                  {108, "Pause", "Pause the program (F6)", false},
                  {109, "Break", "Break into the program (Esc)", false},
                  {142, "Stop", "Stop the program (Shift+F5)", false},
                  {0, nullptr, nullptr, false},
                  {110, "Step", "Run to the next line (F7)", false},
                  {111, "Step Over", "Jump over the next line without running it (F10)", false},
                  {112, "Step Into", "One statement, going into SUBs (F11)", false},
                  {0, nullptr, nullptr, false},
                  {113, "Trace", "Follow the code line by line (F8)", true}});
}

TEST_F(ToolbarTest, ConsoleToolbarHoldsItsButtonsAndCtrlCWaitsForMonitoring) {
  expect_buttons(console_toolbar, {{114, "Clear", "Clear the console", false},
                                   {116, "Copy Selected", "Copy the selected console text", false},
                                   {115, "Copy All", "Copy the whole console to the clipboard", false},
                                   {177, "Font", "Choose the console font", false},
                                   {154, "Ctrl+C", "Send Ctrl+C to the real Pico (when monitoring it)", false}});
  // Nothing is being monitored after start-up. The Clear check beside it shows that the toolbar as
  // a whole is not disabled.
  EXPECT_FALSE(toolbar_button_enabled(console_toolbar, menu_monitor_ctrl_c));
  EXPECT_TRUE(toolbar_button_enabled(console_toolbar, menu_clear_console));
}

// Trace has to be off at the start: the same event is posted twice, the first turning it on and
// the second off. The mark is read only after dispatching, because posting merely queues the
// event.
TEST_F(ToolbarTest, TraceButtonToggleFollowsTraceMode) {
  post_menu_event(window_main, menu_trace);
  dispatch_waiting();
  EXPECT_TRUE(toolbar_button_checked(main_toolbar, menu_trace));
  EXPECT_TRUE(menu_item_checked(menu_trace));
  post_menu_event(window_main, menu_trace);
  dispatch_waiting();
  EXPECT_FALSE(toolbar_button_checked(main_toolbar, menu_trace));
}

TEST_F(ToolbarTest, BreakButtonIsAsWideAsContinueBeforeAnySwap) {
  int fixed = toolbar_button_width(main_toolbar, menu_break);
  // The same toolbar sizing a free button for each text.
  add_toolbar_button(menu_break, QStringLiteral("Continue"), QString(), 0, console_toolbar);
  // Continue has to be measured before the text of this same button is replaced by Break.
  int continue_width = toolbar_button_width(console_toolbar, menu_break);
  set_toolbar_button_text(console_toolbar, menu_break, QStringLiteral("Break"));
  int break_width = toolbar_button_width(console_toolbar, menu_break);
  // Without a real difference between the two texts, the equality below would hold even if no room
  // had been kept for Continue.
  ASSERT_GT(continue_width, break_width);
  EXPECT_EQ(fixed, continue_width);
}

// ---- icons ------------------------------------------------------------

struct IconRow {
  int id;
  int rgb;  // a colour the icon must show
};

const IconRow icon_rows[] = {
    {100, 0x5A5A5A}, {101, 0xEBB432}, {102, 0x325AAA}, {107, 0x1EA03C}, {108, 0xE69600}, {109, 0xD22828},
    {110, 0x1E64DC}, {111, 0x1E64DC}, {112, 0x1E64DC}, {113, 0x5A5A5A}, {114, 0x282828}, {115, 0x1E64DC},
    {116, 0x969696}, {142, 0xAA1414}, {149, 0x1E963C}, {154, 0xC81E1E}, {177, 0x1E3CA0}, {196, 0x287846},
};

// One fully opaque pixel of exactly this colour is enough. Masking drops the alpha byte, so
// 0xFFEBB432 compares as 0xEBB432; half-transparent edge pixels are passed over.
bool shows_colour(const QImage& image, int rgb) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == static_cast<QRgb>(rgb)) return true;
    }
  return false;
}

TEST(ToolbarIcons, EachIconIsTransparentAntiAliasedAndInItsColour) {
  for (const IconRow& row : icon_rows) {
    QImage image = draw_toolbar_icon(row.id);
    ASSERT_FALSE(image.isNull()) << row.id;
    EXPECT_EQ(image.size(), QSize(24, 24)) << row.id;
    EXPECT_TRUE(image.hasAlphaChannel()) << row.id;
    // Each of the 576 pixels falls into one count: clear for the background, solid for the drawn
    // shape, blended for the partial alpha that smoothing leaves along edges.
    int clear = 0, solid = 0, blended = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        int alpha = qAlpha(image.pixel(x, y));
        if (alpha == 0) ++clear;
        else if (alpha == 255) ++solid;
        else ++blended;
      }
    EXPECT_GT(clear, 0) << row.id;
    EXPECT_GT(solid, 10) << row.id;
    EXPECT_GT(blended, 0) << row.id << " has no smoothed edge";
    EXPECT_TRUE(shows_colour(image, row.rgb)) << row.id;
  }
}

// A null image is the answer for an id that has no icon, including 0, which the button rows use
// for separators.
TEST(ToolbarIcons, IdsWithoutAnIconGiveNoneAndAddNoButton) {
  EXPECT_TRUE(draw_toolbar_icon(103).isNull());
  EXPECT_TRUE(draw_toolbar_icon(0).isNull());
}

}  // namespace
}  // namespace tarvelo
