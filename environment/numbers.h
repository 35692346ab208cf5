#pragma once
// The fixed numbers the environment addresses its windows, controls, menu
// items, popup menus, toolbars, timers and status fields by, each named
// once. Control numbers are unique across all windows; menu ids are 100 to
// 210 and 500 to 563, and a keyboard shortcut arrives as its menu id. The
// two sets overlap (113 is the command box and also Trace), so every name
// says which set it belongs to: control_... or menu_...

namespace tarvelo {

enum WindowId {
  window_main = 0,
  window_console = 1,
  window_code = 2,
  window_find = 3,
  window_serial_terminal = 4,
  window_i2c_devices = 5,
  window_servos = 6,
  window_ws2812 = 7,
  window_keypad = 8,
  window_pulse_distance = 9,
  window_pico_device = 10,
  window_autosave = 11,
  window_ds18b20 = 12,
  window_ir_remote = 13,
  window_wifi_sim = 14,
  window_display = 15,
  window_network_messages = 16,
  window_web_browser = 17,
  window_deploy = 18,
  window_what_works = 19,
};

enum PopupMenuId {
  popup_board_list = 1,
  popup_code_editor = 2,
  popup_add_i2c_device = 3,
};

enum ToolbarId {
  main_toolbar = 0,     // on window 0
  console_toolbar = 1,  // on window 1
};

enum WindowTimerId {
  timer_every_60_ms = 1,
  timer_every_300_ms = 2,
};

enum StatusFieldId {
  status_notice_field = 0,
  status_output_field = 1,
};

enum ControlNumber {
  // Window 0: the panes, the splitters between them and their controls.
  // Splitters 4 and 5 have their parts side by side, 6 and 110 one above
  // the other.
  control_code_pane = 0,
  control_pico_pane = 1,
  control_pins_pane = 2,
  control_variables_pane = 3,
  splitter_code = 4,   // code pane | splitter 110
  splitter_right = 5,  // Pico pane | splitter 6 (the side panes)
  splitter_side = 6,   // Pins in use above Variables
  control_variables_label = 7,
  control_variables_list = 8,
  control_hardware_label = 9,
  control_hardware_button = 10,
  control_program_label = 11,
  control_code_editor_control = 13,
  control_pin_hint_label = 14,
  control_pin_panel = 15,
  control_pins_label = 16,
  control_pins_list = 17,
  control_pop_out = 19,
  splitter_pico = 110,  // splitter 5 above the command area
  control_command_area = 111,
  control_command_label = 112,
  control_command_box = 113,
  control_command_run = 114,
  control_watch_title = 115,
  control_watch_header = 116,
  // Row i of the watch table is first + i of each set.
  control_first_watch_variable = 117,
  control_last_watch_variable = 119,
  control_first_watch_value = 120,
  control_first_watch_setting = 123,  // conditions, targets and use boxes
  control_first_watch_condition = 123,
  control_first_watch_target = 126,
  control_first_watch_on = 129,
  control_last_watch_setting = 131,
  control_first_watch_clear = 132,
  control_last_watch_clear = 134,
  control_first_watch_lamp = 135,

  // Window 1, the console; window 2, the detached code window.
  control_console_output = 18,
  control_dock = 20,
  control_console_on_top = 21,
  control_console_input_label = 22,
  control_console_input = 23,
  control_console_monitor = 24,
  control_console_word_wrap = 25,

  // Window 3, Find/Replace.
  control_find_label = 26,
  control_find_text = 27,
  control_replace_text = 29,
  control_find_case = 30,
  control_find_whole_words = 31,
  control_find_next = 32,
  control_find_previous = 33,
  control_replace = 34,
  control_replace_all = 35,
  control_find_close = 36,
  control_find_message = 37,
  control_replace_with_box = 38,
  control_find_options_frame = 39,
  control_find_in_selection = 40,
  control_find_no_comments = 41,
  control_find_no_strings = 42,
  control_find_auto_wrap = 43,

  // Window 4, Serial Terminal.
  control_serial_log = 44,
  control_serial_port_box = 45,
  control_serial_input = 46,
  control_serial_send = 47,
  control_serial_add_cr = 48,
  control_serial_clear = 49,
  control_serial_on_top = 74,
  control_serial_font = 75,

  // Window 5, I2C Devices.
  control_i2c_device_list = 50,
  control_i2c_add = 51,
  control_i2c_remove = 52,
  control_i2c_header = 53,
  control_i2c_temperature_label = 54,
  control_i2c_temperature = 55,
  control_i2c_set_temperature = 56,
  control_i2c_clock_line = 57,
  control_i2c_set_pc_time = 58,
  control_first_pcf8574_input = 59,
  control_last_pcf8574_input = 66,
  control_i2c_outputs_line = 67,
  control_i2c_erase = 68,
  control_i2c_register_list = 69,
  control_i2c_log_traffic = 70,
  control_i2c_clear_log = 71,
  control_i2c_bus_log = 72,
  control_i2c_on_top = 76,
  control_i2c_log_font = 77,

  // Windows 6 to 9: Servos, WS2812 LEDs, Keypad, Pulse / Distance.
  control_servos_on_top = 78,
  control_servos_canvas = 80,
  control_ws2812_on_top = 81,
  // The LEDs' canvas in its scroll area (numbers past the fixed ones).
  control_ws2812_scroll = 290,
  control_ws2812_canvas = 291,
  control_keypad_on_top = 82,
  control_keypad_text = 83,
  control_first_keypad_key = 84,
  control_last_keypad_key = 99,
  control_pulse_on_top = 100,
  control_distance_label = 101,
  control_distance_track_bar = 102,
  control_distance_value = 103,
  control_no_echo = 104,
  control_pulsin_label = 105,
  control_pulsin_track_bar = 106,
  control_pulsin_value = 107,
  control_no_pulse = 108,
  control_pulse_status = 109,

  // Window 10, Pico Device.
  control_pico_device_on_top = 138,
  control_firmware_line = 139,
  control_flash_slots_label = 140,
  control_flash_slot_list = 141,
  control_flash_save = 142,
  control_flash_load = 143,
  control_flash_run = 144,
  control_flash_erase = 145,
  control_library_line = 146,
  control_library_list = 147,
  control_library_delete = 148,
  control_drive_line = 149,
  control_drive_list = 150,
  control_drive_from_pc = 151,
  control_drive_to_pc = 152,
  control_drive_delete = 153,
  control_drive_open_folder = 154,
  control_drive_refresh = 155,
  control_pico_reset = 156,
  control_firmware_update = 157,
  control_activity_label = 158,
  control_activity_log = 159,

  // Window 11, AUTOSAVE.
  control_autosave_help = 160,
  control_autosave_editor = 161,
  control_autosave_save = 162,
  control_autosave_save_and_run = 163,
  control_autosave_cancel = 164,

  // Windows 12 and 13: DS18B20 Temperature, IR Remote.
  control_ds18b20_on_top = 165,
  control_ds18b20_label = 166,
  control_ds18b20_track_bar = 167,
  control_ds18b20_temperature_text = 168,
  control_no_ds18b20_sensor = 169,
  control_ds18b20_status = 170,
  control_ir_remote_on_top = 171,
  control_ir_device_label = 172,
  control_ir_device_code = 173,
  control_first_ir_key = 174,
  control_last_ir_key = 194,
  control_ir_loop_back = 195,
  control_ir_status = 196,
  control_ir_log = 197,

  // Window 14, WiFi Sim; the controls wifi_sim_event_controls names go
  // to wifi_sim_event.
  control_wifi_sim_on_top = 198,
  control_wifi_networks_frame = 199,
  control_wifi_network_list = 200,
  control_wifi_name_label = 201,
  control_wifi_name = 202,
  control_wifi_password_label = 203,
  control_wifi_password = 204,
  control_wifi_channel_label = 205,
  control_wifi_channel = 206,
  control_wifi_security = 207,
  control_wifi_add_update = 208,
  control_wifi_remove = 209,
  control_wifi_connection_frame = 210,
  control_wifi_connection_label = 211,
  control_wifi_connect = 212,
  control_wifi_drop = 213,
  control_wifi_ip_label = 214,
  control_wifi_ip_address = 215,
  control_wifi_gateway_label = 216,
  control_wifi_gateway = 217,
  control_wifi_signal_label = 218,
  control_wifi_signal = 219,
  control_wifi_signal_value = 220,
  control_wifi_conditions_frame = 221,
  control_wifi_latency_label = 222,
  control_wifi_latency = 223,
  control_wifi_latency_value = 224,
  control_wifi_loss_label = 225,
  control_wifi_loss = 226,
  control_wifi_loss_value = 227,
  control_wifi_ntp_label = 228,
  control_wifi_ntp_time = 229,
  control_wifi_ntp_hint = 230,
  control_wifi_log = 231,
  control_open_web_browser = 232,
  control_open_network_messages = 233,

  // Window 15, Display.
  control_display_panel_label = 234,
  control_display_panel = 235,
  control_display_orientation = 236,
  control_display_info = 237,
  control_display_image = 238,

  // Window 16, Network Messages.
  control_mqtt_frame = 239,
  control_mqtt_broker_label = 240,
  control_mqtt_topic_label = 241,
  control_mqtt_topic = 242,
  control_mqtt_message_label = 243,
  control_mqtt_message = 244,
  control_mqtt_send = 245,
  control_udp_frame = 246,
  control_udp_sender_label = 247,
  control_udp_sender = 248,
  control_udp_packet_label = 249,
  control_udp_packet = 250,
  control_udp_send = 251,
  control_tcp_reply_frame = 252,
  control_tcp_reply = 253,
  control_messages_log_label = 254,
  control_messages_log = 255,
  control_network_save_log = 256,
  control_network_replay_file = 257,
  control_network_stop_replay = 258,

  // Window 17, Web Browser; window 18, Check and Deploy; window 19.
  control_browser_site_label = 259,  // "http://" + the WebMite's address
  control_browser_address = 260,     // the path box
  control_browser_go = 261,
  control_browser_status = 262,
  control_browser_tabs = 263,
  control_browser_page_tab = 264,
  control_browser_page = 265,
  control_browser_reply_tab = 266,
  control_browser_reply = 267,
  control_deploy_refresh = 268,
  control_deploy_method_label = 269,
  control_deploy_method = 270,
  control_deploy_hardware_line = 271,
  control_deploy_info_line = 272,
  control_deploy_verify = 273,
  control_deploy_run = 274,
  control_deploy_steps = 275,
  control_deploy_log_label = 276,
  control_deploy_check_and_deploy = 277,
  control_deploy_cancel = 278,
  control_deploy_copy_log = 279,
  control_deploy_close = 280,
  control_deploy_log = 281,
  control_deploy_port_label = 282,
  control_deploy_port = 283,
  control_what_works_text = 79,
};

// The controls of window 14 that all go to wifi_sim_event.
inline constexpr int wifi_sim_event_controls[] = {
    control_wifi_network_list, control_wifi_add_update, control_wifi_remove, control_wifi_connect,
    control_wifi_drop,         control_wifi_ip_address, control_wifi_gateway, control_wifi_signal,
    control_wifi_latency,      control_wifi_loss,       control_wifi_ntp_time};

enum MenuId {
  menu_new = 100,
  menu_open = 101,
  menu_save = 102,
  menu_save_as = 103,
  menu_close_file = 104,
  menu_exit = 105,
  menu_view_console = 106,
  menu_run = 107,  // Run / Continue
  menu_pause = 108,
  menu_break = 109,  // Break / Continue
  menu_step = 110,
  menu_step_over = 111,
  menu_step_into = 112,
  menu_trace = 113,
  menu_clear_console = 114,  // the console's toolbar
  menu_copy_console_all = 115,
  menu_copy_console_selected = 116,
  menu_pins_in_use = 117,
  menu_variables = 118,
  menu_code_font = 119,
  menu_word_wrap = 120,
  menu_capitalise_as_you_type = 121,
  menu_pin_hover_tips = 122,
  menu_open_used_modules = 123,
  menu_capitalise_now = 124,
  menu_code_appearance = 125,  // coming later
  menu_project = 126,          // coming later
  menu_view_display = 127,
  menu_window_display = 128,
  menu_browser_enter = 129,  // Enter in window 17
  menu_clear_recent = 130,
  menu_first_recent = 131,  // recent file n is 131 + n
  menu_last_recent = 140,
  menu_detach_code_window = 141,
  menu_stop = 142,
  menu_clear_breakpoint = 143,
  menu_clear_all_breakpoints = 144,
  menu_comment_lines = 145,
  menu_uncomment_lines = 146,
  menu_console_escape = 147,  // Esc in the console
  menu_console_ctrl_c = 148,  // Ctrl+C in the console
  menu_check = 149,
  menu_window_main = 150,
  menu_window_console = 151,
  menu_window_code = 152,
  menu_console_enter = 153,  // Enter in the console
  menu_monitor_ctrl_c = 154,  // 154 to 160: keys sent to a monitored Pico
  menu_monitor_escape = 155,
  menu_monitor_backspace = 156,
  menu_monitor_up = 157,
  menu_monitor_down = 158,
  menu_monitor_left = 159,
  menu_monitor_right = 160,
  menu_cut = 161,
  menu_copy = 162,
  menu_paste = 163,
  menu_select_all = 164,
  menu_undo = 165,
  menu_redo = 166,
  menu_find_replace = 167,
  menu_find_next = 168,
  menu_find_previous = 169,
  menu_find_enter = 170,   // Enter in window 3
  menu_find_escape = 171,  // Esc in window 3
  menu_reset_pin_colours = 172,
  menu_view_serial_terminal = 173,
  menu_window_serial_terminal = 174,
  menu_serial_enter = 175,  // Enter in window 4
  menu_drive_folder = 176,
  menu_console_font = 177,
  menu_view_i2c_devices = 178,
  menu_window_i2c_devices = 179,
  menu_view_servos = 180,
  menu_window_servos = 181,
  menu_view_ws2812 = 182,
  menu_window_ws2812 = 183,
  menu_view_keypad = 184,
  menu_window_keypad = 185,
  menu_view_pulse_distance = 186,
  menu_window_pulse_distance = 187,
  menu_view_pico_device = 188,
  menu_window_pico_device = 189,
  menu_view_ds18b20 = 190,
  menu_window_ds18b20 = 191,
  menu_view_ir_remote = 192,
  menu_window_ir_remote = 193,
  menu_view_wifi_sim = 194,
  menu_window_wifi_sim = 195,
  menu_deploy = 196,
  menu_autosave_save = 197,  // F1, F2 and Esc in window 11
  menu_autosave_save_and_run = 198,
  menu_autosave_cancel = 199,
  menu_command_enter = 200,  // Enter, Up and Down in the command box
  menu_command_history_up = 201,
  menu_command_history_down = 202,
  menu_i2c_enter = 203,  // Enter in window 5
  menu_add_ds3231 = 204,  // 204 to 208: Add I2C device, types 1 to 5
  menu_add_lm75 = 205,
  menu_add_pcf8574 = 206,
  menu_add_24c32 = 207,
  menu_add_generic_i2c = 208,
  menu_about = 209,
  menu_what_works = 210,
  menu_first_board = 500,  // board n is 500 + n
  menu_last_board = 563,
};

}  // namespace tarvelo
