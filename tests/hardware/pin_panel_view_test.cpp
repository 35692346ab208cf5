// The pin panel and the Pins In Use list in the running application,
// offscreen: programs set pins, the tests post the panel's mouse events as
// the desktop would and read back the hit tables, the label texts, the
// list's rows and the colours the canvas shows.
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/dispatcher.h"
#include "environment/settings.h"
#include "hardware/board_pictures.h"
#include "hardware/pin_panel.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_panel_mouse.h"
#include "hardware/pin_tips.h"
#include "hardware/pins.h"
#include "interpreter/evaluator.h"
#include "interpreter/interrupts.h"
#include "interpreter/scanner.h"
#include "platform/drawing.h"

namespace tarvelo {
namespace {

class PinPanelViewTest : public AppTest {
 protected:
  void TearDown() override {
    pin_led_colour.fill(-1);
    pin_hover_tips = 0;
    load_board_pictures();
    AppTest::TearDown();
  }

  // Runs a program that ends by itself, to its end, and lets the views
  // catch up as the next wait for an event does.
  void run_program(const QString& text) {
    start_program(text);
    ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
    dispatch_waiting();
    run_passes(1);
  }

  static const PinLabelHit* label(int id) {
    for (int k = 0; k < pin_label_count; ++k)
      if (pin_label_hits[static_cast<size_t>(k)].id == id) return &pin_label_hits[static_cast<size_t>(k)];
    return nullptr;
  }
  static const PinControlHit* control(int gp) {
    for (int k = 0; k < pin_control_count; ++k)
      if (pin_control_hits[static_cast<size_t>(k)].gp == gp) return &pin_control_hits[static_cast<size_t>(k)];
    return nullptr;
  }
  // The middle of a pin's LED: the control's square at its start.
  static int led_centre_colour(int gp) {
    const PinControlHit* hit = control(gp);
    if (!hit) return -2;
    int size = hit->end_x - hit->start_x;
    return canvas_pixel(control_pin_panel, hit->start_x + size / 2, hit->top + size / 2);
  }
  // A mouse event of the panel as the desktop posts it.
  static EventRecord panel_event(int type, int x, int y) {
    EventRecord event;
    event.kind = event_control;
    event.window = window_main;
    event.control = control_pin_panel;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
  }
  void mouse(int type, int x, int y) {
    post_event(panel_event(type, x, y));
    dispatch_waiting();
  }
  static QStringList list_rows() {
    QStringList rows;
    for (int k = 0; k < control_item_count(control_pins_list); ++k) rows << control_item_text(control_pins_list, k);
    return rows;
  }
  static double pin_reads(int gp) {
    return evaluate_number_text(QStringLiteral("PIN(GP") + QString::number(gp) + u')');
  }
  static bool intersect(const PinLabelHit& a, const PinLabelHit& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  }
  // Every pin in its widest use: the analogue pins with sliders, the
  // others as interrupt inputs and outputs, the on-board LED on.
  static void use_every_pin() {
    for (int gp = 0; gp < gp_pin_count; ++gp) {
      pin_mode[static_cast<size_t>(gp)] = gp % 2 ? pin_digital_in : pin_digital_out;
      pin_interrupt_kind[static_cast<size_t>(gp)] = gp % 2;
    }
    for (int gp : {26, 27, 28}) {
      pin_mode[static_cast<size_t>(gp)] = pin_analogue_in;
      analog_voltage[static_cast<size_t>(gp)] = 1.65;
    }
    refresh_pins_view();
    draw_stale_pin_panel();
  }
  // Every pin in use, GP0 held by COM1 and GP18 a servo at that position.
  static void use_every_pin_with_devices(double servo) {
    use_every_pin();
    pin_mode[0] = pin_reserved;
    pin_device_label[0] = QStringLiteral("COM1 TX");
    pin_mode[18] = pin_pwm;
    servo_flag[18] = 1;
    servo_position[18] = servo;
    refresh_pins_view();
    draw_stale_pin_panel();
  }
};

TEST_F(PinPanelViewTest, ProgramPinsShowTheirLabelsLedsAndRows) {
  run_program(QStringLiteral("SETPIN GP0, DOUT\nPIN(GP0) = 1\nSETPIN GP1, DOUT\nSETPIN GP2, DIN\n"
                             "SETPIN GP3, INTH, Isr\nSETPIN GP26, AIN\nSETPIN GP25, DOUT\nPIN(GP25) = 1\n"
                             "END\nSUB Isr\nEND SUB\n"));
  struct Row {
    int id;
    const char* text;
  };
  const Row rows[] = {{0, "GP0 - Output"}, {1, "GP1 - Output"}, {2, "GP2 - Input"},
                      {3, "GP3 - Interrupt"}, {26, "GP26 - Analog  0.00V"}, {25, "GP25 - Output"},
                      {103, "GND"}, {130, "RUN"}, {136, "3V3 (OUT)"}, {140, "VBUS"}};
  for (const Row& row : rows) {
    const PinLabelHit* hit = label(row.id);
    ASSERT_NE(hit, nullptr) << row.id;
    EXPECT_EQ(hit->whole_text, QString::fromUtf8(row.text)) << row.id;
    // Cut short only where the slider takes the room.
    if (row.id != 26) EXPECT_EQ(hit->shown_text, hit->whole_text) << row.id;
  }
  // Lit LEDs in the mode's colour, dark ones at 0.28 of it.
  EXPECT_EQ(led_centre_colour(0), 0xFF1E1E);
  EXPECT_EQ(led_centre_colour(1), scale_colour(0xFF1E1E, 0.28));
  EXPECT_EQ(led_centre_colour(2), scale_colour(0x00FF3C, 0.28));
  EXPECT_EQ(led_centre_colour(25), 0xFF1E1E);
  ASSERT_NE(control(26), nullptr);
  EXPECT_EQ(control(26)->kind, pin_control_slider);
  EXPECT_EQ(control(0)->kind, pin_control_led);
  EXPECT_EQ(list_rows(), QStringList({"GP0\t1\tDOUT\t1", "GP1\t2\tDOUT\t0", "GP2\t4\tDIN\t0", "GP3\t5\tINTH\t0",
                                      "GP25\tLED\tDOUT\t1", "GP26\t31\tAIN\t0.00V"}));

  // A change by hand shows at the next pass, as a statement's would.
  run_program(QStringLiteral("SETPIN GP0, DOUT\nPIN(GP0) = 0\n"));
  EXPECT_EQ(led_centre_colour(0), scale_colour(0xFF1E1E, 0.28));
  EXPECT_EQ(list_rows(), QStringList({"GP0\t1\tDOUT\t0"}));
}

TEST_F(PinPanelViewTest, PwmAndServoLabelsAndBrightness) {
  // PWM and SERVO statements are not carried out yet: their pin state is
  // set as they will set it.
  pin_mode[16] = pin_pwm;
  pwm_duty[16] = 50;
  pwm_frequency[0] = 1000;
  pin_mode[18] = pin_pwm;
  servo_flag[18] = 1;
  servo_position[18] = -60;
  refresh_pins_view();
  run_passes(1);
  EXPECT_EQ(label(16)->shown_text, QStringLiteral("GP16 - PWM  50%"));
  EXPECT_EQ(label(18)->shown_text, QString::fromUtf8("GP18 - Servo  36°"));
  EXPECT_EQ(led_centre_colour(16), scale_colour(0xFF7800, 0.28 + 0.72 * 0.5));
  EXPECT_EQ(led_centre_colour(18), scale_colour(0xFF7800, 0.28 + 0.72 * 0.25));
  EXPECT_EQ(list_rows(), QStringList({QStringLiteral("GP16\t21\tPWM\t50.0% @ 1000Hz"),
                                      QString::fromUtf8("GP18\t24\tSERVO\t-60  (36°, 1.15 ms)")}));
}

TEST_F(PinPanelViewTest, AClickOnAnInputsLabelTogglesItAndRaisesItsInterrupt) {
  start_program(QStringLiteral("SETPIN GP0, DOUT\nSETPIN GP2, INTH, Isr\nDO\nLOOP\n"
                               "SUB Isr\n  PIN(GP0) = 1\nEND SUB\n"));
  ASSERT_TRUE(run_passes_until([] { return label(2) != nullptr; }));
  const PinLabelHit* hit = label(2);
  // On the text, away from the LED.
  mouse(control_left_down, hit->left + 2, (hit->top + hit->bottom) / 2);
  mouse(control_left_up, hit->left + 2, (hit->top + hit->bottom) / 2);
  EXPECT_EQ(pin_level[2], 1);
  ASSERT_TRUE(run_passes_until([] { return pin_level[0] == 1; }, 5000));
  EXPECT_EQ(led_centre_colour(2), 0x00FF3C);
  EXPECT_EQ(list_rows().value(1), QStringLiteral("GP2\t4\tINTH\t1"));
  // A click on an output's label does nothing to it.
  const PinLabelHit* output = label(0);
  mouse(control_left_down, output->left + 2, output->top + 2);
  EXPECT_EQ(pin_level[0], 1);
}

TEST_F(PinPanelViewTest, ASliderDragSetsTheVoltagePinReads) {
  start_program(QStringLiteral("SETPIN GP26, AIN\nDO\nLOOP\n"));
  ASSERT_TRUE(run_passes_until([] { return control(26) != nullptr; }));
  PinControlHit slider = *control(26);
  const int y = (slider.top + slider.bottom) / 2;
  const int run = slider.end_x - slider.start_x;
  mouse(control_left_down, slider.start_x + run / 4, y);
  EXPECT_DOUBLE_EQ(pin_reads(26), std::round(330.0 * (run / 4) / run) / 100);
  mouse(control_mouse_move, slider.start_x + run / 2, y);
  EXPECT_DOUBLE_EQ(pin_reads(26), std::round(330.0 * (run / 2) / run) / 100);
  // Past either end: the ends of the range.
  mouse(control_mouse_move, slider.end_x + 40, y);
  EXPECT_DOUBLE_EQ(pin_reads(26), 3.3);
  mouse(control_mouse_move, slider.start_x - 40, y);
  EXPECT_DOUBLE_EQ(pin_reads(26), 0);
  mouse(control_left_up, slider.start_x - 40, y);
  // With the button up, moving does not drag.
  mouse(control_mouse_move, slider.end_x, y);
  EXPECT_DOUBLE_EQ(pin_reads(26), 0);
  EXPECT_EQ(label(26)->whole_text, QStringLiteral("GP26 - Analog  0.00V"));
}

TEST_F(PinPanelViewTest, APressOnAnAnalogueLabelsTextLeavesTheVoltage) {
  run_program(QStringLiteral("SETPIN GP27, AIN\n"));
  const PinControlHit slider = *control(27);
  const PinLabelHit text = *label(27);
  // The label's box lies right of the slider, past its end.
  ASSERT_GT(text.right, slider.end_x + 10);
  mouse(control_left_down, text.right - 3, (text.top + text.bottom) / 2);
  mouse(control_mouse_move, text.right - 4, (text.top + text.bottom) / 2);
  mouse(control_left_up, text.right - 4, (text.top + text.bottom) / 2);
  EXPECT_DOUBLE_EQ(analog_voltage[27], 0);
}

TEST_F(PinPanelViewTest, AClickMeetsThePinsAsTheyAreNotAsLastDrawn) {
  pin_mode[2] = pin_digital_in;
  refresh_pins_view();
  draw_stale_pin_panel();
  const PinLabelHit where = *label(2);
  pin_mode[2] = pin_off;
  refresh_pins_view();
  draw_stale_pin_panel();
  ASSERT_EQ(label(2), nullptr);
  // Changed, and not drawn yet when the click comes.
  pin_mode[2] = pin_digital_in;
  refresh_pins_view();
  ASSERT_TRUE(canvas_stale(control_pin_panel));
  dispatch_event(panel_event(control_left_down, where.left + 2, where.top + 2));
  EXPECT_EQ(pin_level[2], 1);
}

TEST_F(PinPanelViewTest, ALoopOfPinChangesDrawsThePanelAtMostOncePerPass) {
  start_program(QStringLiteral("SETPIN GP0, DOUT\nFOR i = 1 TO 3001\n  PIN(GP0) = i MOD 2\nNEXT\n"));
  const int64_t drawings = pin_panel_drawings;
  const int64_t passes = main_loop_passes;
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  run_passes(1);
  EXPECT_LE(pin_panel_drawings - drawings, main_loop_passes - passes);
  EXPECT_FALSE(canvas_stale(control_pin_panel));
  EXPECT_EQ(led_centre_colour(0), 0xFF1E1E);
}

TEST_F(PinPanelViewTest, NoTwoLabelsOverlapAndNoneLeavesThePanelAtAnySize) {
  const struct {
    int width, height;
    bool longest_whole;
  } sizes[] = {{1000, 660, false}, {760, 480, false}, {1600, 1000, true}, {1900, 1100, true}};
  for (const auto& size : sizes) {
    set_window_inner_size(window_main, size.width, size.height);
    dispatch_waiting();
    run_passes(3);
    use_every_pin();
    const DesktopRect panel = control_rect(control_pin_panel);
    ASSERT_GT(pin_label_count, 40) << size.width;
    for (int a = 0; a < pin_label_count; ++a) {
      const PinLabelHit& one = pin_label_hits[static_cast<size_t>(a)];
      EXPECT_GE(one.left, 0) << size.width << " " << one.id;
      EXPECT_LT(one.right, panel.width) << size.width << " " << one.id;
      EXPECT_GE(one.top, 0) << size.width << " " << one.id;
      EXPECT_LT(one.bottom, panel.height) << size.width << " " << one.id;
      for (int b = a + 1; b < pin_label_count; ++b)
        EXPECT_FALSE(intersect(one, pin_label_hits[static_cast<size_t>(b)]))
            << size.width << ": " << one.id << " and " << pin_label_hits[static_cast<size_t>(b)].id;
    }
    if (size.longest_whole) {
      EXPECT_EQ(label(26)->shown_text, QStringLiteral("GP26 - Analog  1.65V")) << size.width;
      EXPECT_GE(control(26)->end_x - control(26)->start_x, 2 * (label(26)->bottom - label(26)->top + 1));
    } else if (label(26)->shown_text != label(26)->whole_text) {
      // Cut short where it has no room: its tip says it whole.
      EXPECT_TRUE(pin_tip_text(26).contains(QStringLiteral("GP26 - Analog  1.65V"))) << size.width;
    }
  }
}

// The default window on a 1024 x 768 screen: readable labels, a slider
// that can be set, and every Pins In Use column as wide as its text.
TEST_F(PinPanelViewTest, AtTheDefaultSizeLabelsAreReadableAndTheSliderUsable) {
  set_window_inner_size(window_main, 1000, 660);
  dispatch_waiting();
  run_passes(3);
  use_every_pin_with_devices(-60);
  run_passes(1);
  EXPECT_GE(pin_panel_font_size, 8);
  ASSERT_NE(control(26), nullptr);
  EXPECT_GE(control(26)->end_x - control(26)->start_x, 80);
  // Labels stand at least their own height apart.
  for (int a = 0; a < pin_label_count; ++a)
    for (int b = a + 1; b < pin_label_count; ++b)
      EXPECT_FALSE(intersect(pin_label_hits[static_cast<size_t>(a)], pin_label_hits[static_cast<size_t>(b)]))
          << pin_label_hits[static_cast<size_t>(a)].id << " and " << pin_label_hits[static_cast<size_t>(b)].id;

  const QStringList titles = {"GP", "Pin", "Mode", "Value"};
  for (int column = 0; column < titles.size(); ++column) {
    QString widest = titles[column];
    for (const QString& row : list_rows()) {
      const QString text = row.split(u'\t').value(column);
      if (control_text_width(control_pins_list, text) > control_text_width(control_pins_list, widest)) widest = text;
    }
    EXPECT_GE(list_column_width(control_pins_list, column), control_text_width(control_pins_list, widest))
        << widest.toStdString();
  }
  EXPECT_TRUE(list_rows().contains(QStringLiteral("GP0\t1\tCOM1 TX\t")));
}

// From the default window up, with every pin in use, no label is cut: at
// the default size the analogue labels leave out " - Analog" (their tips
// say it whole), from 1366 wide they show whole, and the slider keeps 80
// pixels.
TEST_F(PinPanelViewTest, EveryLabelShowsWithoutEllipsisFromTheDefaultSizeUp) {
  const struct {
    int width, height;
    bool analogue_whole;
  } sizes[] = {{1000, 660, false}, {1366, 740, true}, {1600, 1000, true}};
  for (const auto& size : sizes) {
    start_at(size.width, size.height);
    run_passes(3);
    use_every_pin_with_devices(120);
    pin_mode[20] = pin_pwm;
    pwm_duty[20] = 100;
    refresh_pins_view();
    draw_stale_pin_panel();
    ASSERT_GT(pin_label_count, 40) << size.width;
    EXPECT_GE(pin_panel_font_size, 8) << size.width;
    for (int k = 0; k < pin_label_count; ++k) {
      const PinLabelHit& hit = pin_label_hits[static_cast<size_t>(k)];
      EXPECT_FALSE(hit.shown_text.contains(QChar(0x2026))) << size.width << " " << hit.shown_text.toStdString();
      if (hit.id < 26 || hit.id > 28) EXPECT_EQ(hit.shown_text, hit.whole_text) << size.width << " " << hit.id;
    }
    for (int gp : {26, 27, 28}) {
      const QString n = QString::number(gp);
      ASSERT_NE(label(gp), nullptr);
      EXPECT_EQ(label(gp)->whole_text, QStringLiteral("GP") + n + QStringLiteral(" - Analog  1.65V"));
      EXPECT_EQ(label(gp)->shown_text, size.analogue_whole ? label(gp)->whole_text
                                                           : QStringLiteral("GP") + n + QStringLiteral("  1.65V"))
          << size.width;
      if (!size.analogue_whole) EXPECT_TRUE(pin_tip_text(gp).contains(label(gp)->whole_text)) << gp;
      ASSERT_NE(control(gp), nullptr);
      EXPECT_GE(control(gp)->end_x - control(gp)->start_x, 80) << size.width;
    }
  }
}

// The room beside the picture follows the pins' modes, not their values:
// the picture stays put while a voltage, duty or angle changes, and grows
// when no pin is in use.
TEST_F(PinPanelViewTest, ThePictureStaysPutWhileValuesChange) {
  set_window_inner_size(window_main, 1000, 660);
  dispatch_waiting();
  run_passes(3);
  draw_pin_panel();
  const double idle_scale = pin_panel_scale;
  use_every_pin();
  pin_mode[14] = pin_pwm;
  servo_flag[14] = 1;
  pin_mode[20] = pin_pwm;
  refresh_pins_view();
  draw_stale_pin_panel();
  const double scale = pin_panel_scale, x = pin_picture_x;
  EXPECT_LT(scale, idle_scale);
  const struct {
    double volts, duty, position;
  } values[] = {{0, 0, -120}, {3.3, 100, 120}, {1.1, 7.5, 0}};
  for (const auto& v : values) {
    for (int gp : {26, 27, 28}) analog_voltage[static_cast<size_t>(gp)] = v.volts;
    pwm_duty[20] = v.duty;
    servo_position[14] = v.position;
    refresh_pins_view();
    draw_stale_pin_panel();
    EXPECT_EQ(pin_panel_scale, scale) << v.volts;
    EXPECT_EQ(pin_picture_x, x) << v.volts;
    EXPECT_EQ(label(20)->shown_text, label(20)->whole_text) << v.duty;
  }
}

// The smallest window: the labels still apart, smaller than 8 points only
// where the panel is too low for rows of that size.
TEST_F(PinPanelViewTest, AtTheSmallestWindowTheLabelsStayApart) {
  set_window_inner_size(window_main, 760, 480);
  dispatch_waiting();
  run_passes(3);
  use_every_pin();
  const int height = control_rect(control_pin_panel).height;
  const PinLabelHit* top = label(25);
  const PinLabelHit* bottom = label(15);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_GE(top->top, 0);
  EXPECT_LT(bottom->bottom, height);
  if (pin_panel_font_size < 8) {
    // One size up would not have left the rows room.
    const int row_height = bottom->bottom - bottom->top + 1;
    EXPECT_GT(20 * (row_height + 2) + row_height, height - 20) << pin_panel_font_size;
  }
}

TEST_F(PinPanelViewTest, TheFontFollowsTheScaleWithinItsBounds) {
  set_window_inner_size(window_main, 1900, 1150);
  dispatch_waiting();
  set_splitter_position(splitter_code, 200);
  set_splitter_position(splitter_pico, 2000);
  run_passes(3);
  draw_pin_panel();
  EXPECT_GT(pin_panel_scale, 1.5);
  EXPECT_EQ(pin_panel_font_size, std::clamp(static_cast<int>(std::lround(pin_panel_scale * 8)), 5, 36));
  // Centred, or moved left to give the sliders of the right side their room.
  EXPECT_LE(pin_picture_x, (control_rect(control_pin_panel).width - 193 * pin_panel_scale) / 2);
}

TEST_F(PinPanelViewTest, TheBoardPictureAndItsStandIn) {
  run_passes(1);
  draw_pin_panel();
  auto picture_pixel = [](double x, double y) {
    return canvas_pixel(control_pin_panel, static_cast<int>(pin_picture_x + x * pin_panel_scale),
                        static_cast<int>(pin_picture_y + y * pin_panel_scale));
  };
  // The wireless module's shield shows only on a WebMite.
  const int pico_there = picture_pixel(96, 350);
  select_board(static_cast<int>(board_names.indexOf(QStringLiteral("WebMiteRP2040"))));
  ASSERT_TRUE(webmite_board());
  draw_pin_panel();
  EXPECT_NE(picture_pixel(96, 350), pico_there);
  free_image(pico_picture);
  free_image(webmite_picture);
  draw_pin_panel();
  EXPECT_EQ(picture_pixel(150, 400), 0x008C46);
  select_board(static_cast<int>(board_names.indexOf(QStringLiteral("PicoMiteRP2040"))));
}

TEST_F(PinPanelViewTest, ARightClickOnAnLedChoosesItsColourUntilTheReset) {
  run_program(QStringLiteral("SETPIN GP0, DOUT\nPIN(GP0) = 1\nSETPIN GP26, AIN\n"));
  const PinControlHit led = *control(0);
  scripted_requester_answers.push_back(QString::number(0x00FF00));
  mouse(control_right_down, led.start_x + 1, led.top + 1);
  ASSERT_EQ(shown_requesters.size(), 1u);
  EXPECT_EQ(shown_requesters[0].kind, requester_colour);
  EXPECT_EQ(shown_requesters[0].start, QString::number(0xFF1E1E));
  EXPECT_EQ(pin_led_colour[0], 0x00FF00);
  EXPECT_EQ(led_centre_colour(0), 0x00FF00);
  EXPECT_EQ(status_field(window_main, status_notice_field),
            QStringLiteral("GP0 LED colour changed (Options > Reset Pin Colours to undo)"));
  gather_settings_from_globals();
  EXPECT_EQ(settings_record.pin_colours[0], 0x00FF00);
  // A slider has no LED to colour.
  const PinControlHit slider = *control(26);
  mouse(control_right_down, slider.start_x + 1, slider.top + 1);
  EXPECT_EQ(shown_requesters.size(), 1u);

  post_menu_event(window_main, menu_reset_pin_colours);
  dispatch_waiting();
  EXPECT_EQ(pin_led_colour[0], -1);
  EXPECT_EQ(led_centre_colour(0), 0xFF1E1E);
  EXPECT_EQ(status_field(window_main, status_notice_field),
            QStringLiteral("Pin LED colours set back to the defaults"));
}

TEST_F(PinPanelViewTest, TheSettingsGiveTheLedColours) {
  read_settings_text(QStringLiteral("[PinColours]\nGP3 = 255\n"));
  apply_settings_to_globals();
  EXPECT_EQ(pin_led_colour[3], 255);
  EXPECT_EQ(pin_led_colour[4], -1);
}

TEST_F(PinPanelViewTest, ATipAppearsAfterASecondOnOneLabelAndGoesWithTheMouse) {
  run_program(QStringLiteral("SETPIN GP2, DIN\n"));
  post_menu_event(window_main, menu_pin_hover_tips);
  dispatch_waiting();
  ASSERT_EQ(pin_hover_tips, 1);
  EXPECT_TRUE(menu_item_checked(menu_pin_hover_tips));
  const PinLabelHit hit = *label(2);
  mouse(control_mouse_move, hit.left + 3, hit.top + 2);
  EXPECT_EQ(hovered_pin, 2);
  EXPECT_EQ(pin_tip_tracking, 1);
  // Not yet: the timer finds the time has not come.
  pin_tip_timer_step();
  EXPECT_EQ(shown_tip_pin, -1);
  hover_start_time -= pin_tip_delay_ms;
  EventRecord tick;
  tick.kind = event_timer;
  tick.window = window_main;
  tick.timer = timer_every_60_ms;
  post_event(tick);
  dispatch_waiting();
  EXPECT_EQ(shown_tip_pin, 2);
  // The tip box is drawn below and right of the mouse.
  EXPECT_EQ(canvas_pixel(control_pin_panel, hit.left + 3 + 16 + 3, hit.top + 2 + 18 + 1) & 0xFFFFFF, 0xFFFFE1);
  mouse(control_mouse_leave, 0, 0);
  EXPECT_EQ(shown_tip_pin, -1);
  EXPECT_EQ(hovered_pin, -1);
  EXPECT_EQ(pin_tip_tracking, 0);
}

TEST_F(PinPanelViewTest, AfterARunTheViewsShowThePinsTheRunLeft) {
  start_program(QStringLiteral("SETPIN GP5, DIN\nSETPIN GP6, DOUT\nDO\nLOOP\n"));
  ASSERT_TRUE(run_passes_until([] { return label(6) != nullptr; }));
  post_menu_event(window_main, menu_stop);
  dispatch_waiting();
  ASSERT_EQ(run_state, 0);
  EXPECT_EQ(list_rows(), QStringList({"GP5\t7\tDIN\t0", "GP6\t9\tDOUT\t0"}));
  run_passes(1);
  EXPECT_NE(label(5), nullptr);
  EXPECT_FALSE(canvas_stale(control_pin_panel));
}

}  // namespace
}  // namespace tarvelo
