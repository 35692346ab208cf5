// The peripheral reset: one list, in its fixed order, of each owner's own
// reset. Owners not built yet are reached through their seams
// (hardware_seams.h).

#include "hardware/peripherals.h"
#include "environment/debugger.h"
#include "hardware/adc.h"
#include "hardware/ir.h"
#include "hardware/keypad.h"
#include "hardware/com_ports.h"
#include "hardware/drive.h"
#include "hardware/ds18b20.h"
#include "hardware/graphics.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "hardware/spi.h"
#include "interpreter/console.h"
#include "interpreter/files.h"
#include "network/messages.h"
#include "network/web_client.h"

namespace tarvelo {

void reset_peripherals() {
  for (int number = 1; number <= 10; ++number) close_file_number(number);
  reset_com_ports();
  reset_i2c_buses();
  reset_spi_buses();
  reset_drive_state();
  key_buffer.clear();
  keypad_close();
  reset_ir_receiver();
  reset_network_state();
  reset_web_client();
  reset_display_drawing();
  adc_close();
  reset_tempr_pins();
  reset_trace_for_run();
}

}  // namespace tarvelo
