// Waits for the module scan: module_used is set by hand below, which nothing
// in the application does yet. Back into tests/environment/menus_test.cpp
// (MenusTest) with a program whose scan sets the flags.

TEST_F(MenusTest, UsedModulesAddViewAndWindowItemsAndLeaveWhenUnused) {
  // Flags left set would already put module rows into the menus and spoil the count taken from
  // them, so all are cleared before the menu is built.
  for (int& used : module_used) used = 0;
  build_main_menu();
  // The count with no module in use is the base: rows added later start at this index, and the
  // menu must shrink back to it.
  int view_items = static_cast<int>(menu_entries(main_menu(QStringLiteral("&View"))).size());
  module_used[3] = 1;  // SERVO
  update_menu_checks();
  QStringList view = menu_rows(main_menu(QStringLiteral("&View")));
  // One module adds two rows, a separator and its own item.
  ASSERT_EQ(view.size(), view_items + 2);
  EXPECT_EQ(view.mid(view_items), rows_of({"-", "180 Ser&vos"}));
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))),
            rows_of({"150 &Main Window", "151 &Console", "152 C&ode Window", "189 Pico &Device", "-", "181 Ser&vos"}));
  // Ten characters for flags 1 to 10, so module_used[3] is the third character.
  EXPECT_EQ(menu_signature, QStringLiteral("0010000000"));

  module_used[3] = 0;
  update_menu_checks();
  EXPECT_EQ(static_cast<int>(menu_entries(main_menu(QStringLiteral("&View"))).size()), view_items);
  EXPECT_FALSE(menu_item_exists(181));
}

TEST_F(MenusTest, ModuleItemsFollowTheTableOrderAndDisplayJoinsTheWindowMenu) {
  for (int& used : module_used) used = 0;
  module_used[10] = 1;
  update_menu_checks();
  // The display alone brings its own separator.
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))).mid(4), rows_of({"-", "128 D&isplay (LCD panel)"}));
  // Flags count from 1 here; slot 0 stays clear.
  for (int position = 1; position <= 10; ++position) module_used[position] = 1;
  update_menu_checks();
  // Ten flags give nine items after the separator, since the display has no View item. The first
  // eight rows are skipped as the menu's fixed part.
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&View"))).mid(8),
            rows_of({"-", "173 &Serial Terminal", "178 &I2C Devices", "180 Ser&vos", "182 WS2812 &LEDs",
                     "184 &Keypad", "186 P&ulse / Distance", "190 DS18B20 &Temperature", "192 I&R Remote",
                     "194 Wi&Fi Sim"}));
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))).mid(4),
            rows_of({"-", "174 &Serial Terminal", "179 &I2C Devices", "181 Ser&vos", "183 WS2812 &LEDs",
                     "185 &Keypad", "187 P&ulse / Distance", "191 DS18B20 &Temperature", "193 I&R Remote",
                     "195 Wi&Fi Sim", "128 D&isplay (LCD panel)"}));
  for (int& used : module_used) used = 0;
  update_menu_checks();
}
