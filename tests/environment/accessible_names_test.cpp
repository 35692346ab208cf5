// What a screen reader reads for the main window's controls, asked through
// QAccessible as it asks.
#include <QAccessible>
#include "environment/app_fixture.h"
#include "environment/toolbar.h"
#include "environment/windows.h"
#include "hardware/pin_panel.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pins.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {
namespace {

// AppTest starts the real application for each test, so the names checked here are those the
// start-up gave, not ones the tests set.
class AccessibleNamesTest : public AppTest {};

TEST_F(AccessibleNamesTest, TheWatchRowsTheEditorAndThePinPanelHaveNames) {
  // Each watch column has consecutive control ids, one for each row, so + 1 is the second row. The
  // spoken names count rows from 1.
  struct Named {
    int control;
    const char* name;
  } rows[] = {
      {control_first_watch_variable, "Watch row 1 Variable"},
      {control_first_watch_value + 1, "Watch row 2 Current Value"},
      {control_first_watch_condition + 2, "Watch row 3 Break On"},
      {control_first_watch_target, "Watch row 1 Target"},
      {control_first_watch_on + 1, "Watch row 2 On"},
      {control_first_watch_clear + 2, "Clear watch row 3"},
      {control_first_watch_lamp, "Watch row 1 lamp"},
      {control_watch_header, "Watch table header"},
      {control_code_editor_control, "Program code"},
      {control_pin_panel, "Pico pins"},
  };
  for (const Named& row : rows)
    EXPECT_EQ(control_accessible_name(row.control), QString::fromUtf8(row.name)) << row.control;
  // The header is a single control, so its column titles are given in its description.
  EXPECT_EQ(control_accessible_description(control_watch_header),
            QStringLiteral("Columns: On, Variable, Current Value, Break On..., Target"));
}

// A tip set later does not take the name the program gave.
TEST_F(AccessibleNamesTest, ANamedControlKeepsItsNameWhenItsTipChanges) {
  // The tip is set after the start-up has named the control, which is the order in which a tip
  // could replace the name.
  set_control_tooltip(control_first_watch_value, QStringLiteral("\"a long text\""));
  EXPECT_EQ(control_accessible_name(control_first_watch_value), QStringLiteral("Watch row 1 Current Value"));
  // Without its name it is read by its tip.
  set_control_accessible_name(control_first_watch_value, QString());
  // An empty name removes the given one, and the tip set above then shows through.
  EXPECT_EQ(control_accessible_name(control_first_watch_value), QStringLiteral("\"a long text\""));
}

// Controls without a name of their own are read by their caption, else
// by their tooltip.
TEST_F(AccessibleNamesTest, AControlWithoutANameIsReadByItsCaptionOrTooltip) {
  EXPECT_EQ(control_accessible_name(control_pop_out), control_text(control_pop_out));
  ASSERT_TRUE(create_control(9901, window_main, control_field, -1, QString()));
  EXPECT_EQ(control_accessible_name(9901), QString());
  set_control_tooltip(9901, QStringLiteral("Type a number"));
  EXPECT_EQ(control_accessible_name(9901), QStringLiteral("Type a number"));
  // The & marks the shortcut letter and is not read out. The caption also wins over the tip set
  // next.
  ASSERT_TRUE(create_control(9902, window_main, control_check_box, -1, QStringLiteral("&Always On Top")));
  set_control_tooltip(9902, QStringLiteral("Keep it above"));
  EXPECT_EQ(control_accessible_name(9902), QStringLiteral("Always On Top"));
  ASSERT_TRUE(create_control(9903, window_main, control_button, -1, QString()));
  set_control_tooltip(9903, QStringLiteral("Clear"));
  EXPECT_EQ(control_accessible_name(9903), QStringLiteral("Clear"));
  // The caption is given after the tip had been read as the name, so the name has to follow later
  // changes of the text.
  set_control_text(9903, QStringLiteral("Go"));
  EXPECT_EQ(control_accessible_name(9903), QStringLiteral("Go"));
}

TEST_F(AccessibleNamesTest, TheToolbarsToggleIsReadByItsText) {
  ASSERT_TRUE(toolbar_button_toggles(main_toolbar, menu_trace));
  EXPECT_EQ(toolbar_button_accessible_name(main_toolbar, menu_trace), toolbar_button_text(main_toolbar, menu_trace));
  // Two empty strings would pass the comparison above, so the text must also hold something.
  EXPECT_FALSE(toolbar_button_accessible_name(main_toolbar, menu_trace).isEmpty());
}

// The picture says which pins it shows and what each one does now.
TEST_F(AccessibleNamesTest, ThePinPanelDescribesItsPinsAndTheirStates) {
  // The pin arrays are set directly, and the panel is then drawn before its description is read;
  // the same is done again after the level changes.
  pin_mode[25] = pin_digital_out;
  pin_level[25] = 1;
  draw_pin_panel();
  const QString described = control_accessible_description(control_pin_panel);
  const QStringList pins = described.split(QStringLiteral("; "));
  // One entry for each GP pin, parted by semicolons. The test stops here if the count is wrong,
  // because the indexes below rely on it.
  ASSERT_EQ(pins.size(), gp_pin_count) << described.toStdString();
  EXPECT_EQ(pins[0], QStringLiteral("GP0 pin 1 OFF"));
  EXPECT_EQ(pins[25], QStringLiteral("GP25 LED DOUT 1"));
  pin_level[25] = 0;
  draw_pin_panel();
  EXPECT_TRUE(control_accessible_description(control_pin_panel).contains(QStringLiteral("GP25 LED DOUT 0")));
  // The pin arrays are shared by the whole process, so the mode is put back.
  pin_mode[25] = pin_off;
}

}  // namespace
}  // namespace tarvelo
