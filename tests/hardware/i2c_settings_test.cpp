// The I2C devices in the settings file, from one start to the next.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include "environment/settings.h"
#include "i2c_fixture.h"
#include "interpreter/date_functions.h"
#include "platform/files.h"

using namespace tarvelo;
using tarvelo_test::I2cFixture;

namespace {

// Saves the simulated I2C devices to an ini file and loads them again, checking what survives a
// restart, what is limited on reading and what a failed write leaves behind. HOME and
// XDG_CONFIG_HOME point into a temporary directory during each test, so the user's own settings
// stay untouched. Tests either write the group's text themselves with start_with_group or go
// through restart, and then compare device fields, the table of settings lines or the raw bytes of
// the file. The device table and the settings are global state, so they are emptied before a
// reload.
struct I2cSettingsTest : I2cFixture {
  QTemporaryDir home;
  QByteArray old_home, old_config;

  void SetUp() override {
    I2cFixture::SetUp();
    ASSERT_TRUE(home.isValid());
    old_home = qgetenv("HOME");
    old_config = qgetenv("XDG_CONFIG_HOME");
    // The variables have to be redirected before settings are loaded or saved, since the file's
    // path is derived from them.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    reset_settings();
    reset_files();
  }
  void TearDown() override {
    reset_settings();
    reset_files();
    qputenv("HOME", old_home);
    qputenv("XDG_CONFIG_HOME", old_config);
    I2cFixture::TearDown();
  }

  QString ini_path() const { return home.path() + "/config/Tarvelo/Tarvelo.ini"; }
  QByteArray file_bytes() const {
    QFile file(ini_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The group's lines as the file has them (the passwords elsewhere are
  // sealed anew at each write).
  QByteArray group_bytes() const {
    const QByteArray bytes = file_bytes();
    const qsizetype start = bytes.indexOf("[I2CDevices]");
    // An absent group gives empty bytes. The cut relies on [WiFiSim] following the I2C group in
    // the file.
    return start < 0 ? QByteArray() : bytes.mid(start, bytes.indexOf("[WiFiSim]") - start);
  }
  // A start of the program with this settings group, the rest at defaults.
  void start_with_group(const QString& lines) {
    QDir().mkpath(home.path() + "/config/Tarvelo");
    QFile file(ini_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("[I2CDevices]\n" + lines).toUtf8());
    file.close();
    // The table is emptied first, so whatever is in it after the load comes from the file or from
    // the defaults.
    reset_i2c_devices();
    load_settings();
  }
  // The program's exit and its next start.
  void restart() {
    // Saving comes before the resets, which wipe the devices from memory; what the table holds
    // afterwards has been through the file.
    ASSERT_TRUE(save_settings());
    reset_i2c_devices();
    reset_settings();
    load_settings();
  }
  static QStringList table() {
    QStringList rows;
    for (int i = 0; i < i2c_device_count; ++i) rows.append(i2c_device_settings_value(device(i)));
    return rows;
  }
};

TEST_F(I2cSettingsTest, FirstStartHasTheClockAndTheSensor) {
  load_settings();
  ASSERT_EQ(settings_found, 0);
  // The fields are type, address, size, temperature, inputs, configuration, hysteresis,
  // over-temperature and clock offset. Addresses are decimal: 104 is &H68 and 72 is &H48.
  EXPECT_EQ(table(), QStringList({"1,104,19,22.50,255,0,19200,20480,0", "2,72,4,22.50,255,0,19200,20480,0"}));
}

TEST_F(I2cSettingsTest, EveryTypeReadsBackByteForByte) {
  load_settings();
  // The two defaults are dropped so that the devices appended next get the indexes 0 to 5.
  reset_i2c_devices();
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  const int sensor = append_i2c_device(i2c_lm75, 0x48, 4);
  const int port = append_i2c_device(i2c_pcf8574, 0x20, 3);
  const int memory = append_i2c_device(i2c_24c32, 0x50, 4096);
  const int generic = append_i2c_device(i2c_generic, 0x40, 256);
  // A device with type number 0 must come back too, including the content of its three registers.
  const int odd = append_i2c_device(0, 0x77, 3);
  device(clock).clock_offset = -123456789;
  device(clock).temperature = -9.75;
  device(clock).memory[7] = 0x45;  // an alarm register: not kept
  device(sensor).temperature = 22.25;
  device(sensor).config = 0x1A;
  device(sensor).hysteresis = 0x4B80;
  device(sensor).overtemperature = 0xFFFF;
  device(port).inputs = 0x5A;
  device(port).outputs = 0x11;  // the latch starts again
  // The pattern k * 7 + 3, cut to a byte, starts 03 0A 11 and takes all 256 values before it
  // repeats, so shifted or swapped bytes show up.
  for (int k = 0; k < 4096; ++k) device(memory).memory[static_cast<size_t>(k)] = static_cast<uint8_t>(k * 7 + 3);
  for (int k = 0; k < 256; ++k) device(generic).memory[static_cast<size_t>(k)] = static_cast<uint8_t>(255 - k);
  device(odd).memory[2] = 0xC3;
  const QStringList before = table();
  restart();
  const QByteArray first = group_bytes();
  // The settings line does not carry the output latch, so this comparison holds although the latch
  // changes from &H11 to 255; that is checked separately below.
  EXPECT_EQ(table(), before);
  EXPECT_EQ(before.value(0), QStringLiteral("1,104,19,-9.75,255,0,19200,20480,-123456789"));
  EXPECT_EQ(before.value(1), QStringLiteral("2,72,4,22.25,255,26,19328,65535,0"));
  for (int k = 0; k < 4096; ++k)
    ASSERT_EQ(device(memory).memory[static_cast<size_t>(k)], static_cast<uint8_t>(k * 7 + 3)) << k;
  for (int k = 0; k < 256; ++k) ASSERT_EQ(device(generic).memory[static_cast<size_t>(k)], 255 - k) << k;
  EXPECT_EQ(device(odd).memory[2], 0xC3);
  EXPECT_EQ(device(clock).memory[7], 0);
  // Register 14 is the DS3231's control register, which holds &H1C after power-up.
  EXPECT_EQ(device(clock).memory[14], 0x1C);
  EXPECT_EQ(device(port).outputs, 255);
  // Memory goes into its own key, numbered like the device: Mem3 belongs to index 3 and holds two
  // hex digits for each byte. The clock's registers are not written, so there is no Mem0.
  EXPECT_TRUE(first.contains("\r\nMem3 = 030A11"));
  EXPECT_FALSE(first.contains("Mem0 ="));
  // And the start after that writes the same file again.
  restart();
  // Comparing to a bool keeps a mismatch from printing the thousands of hex digits in the memory
  // lines.
  EXPECT_TRUE(group_bytes() == first);
}

TEST_F(I2cSettingsTest, TemperatureKeepsItsPointInAnyLocale) {
  const QLocale before;
  // German writes a decimal comma, which in this comma-separated line would split 21,50 into two
  // fields and shift those after it.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  load_settings();
  device(1).temperature = 21.5;
  ASSERT_TRUE(save_settings());
  QLocale::setDefault(before);
  EXPECT_TRUE(file_bytes().contains("Dev1 = 2,72,4,21.50,255,0,19200,20480,0\r\n")) << file_bytes().toStdString();
}

TEST_F(I2cSettingsTest, CountDecidesBetweenTheDefaultsAndTheEntries) {
  // A missing, negative or non-numeric Count gives the two defaults, while 0 is a valid empty bus.
  // Keys match in any letter case, missing entries are skipped (Count = 3 with Dev2 alone gives
  // one device), and an entry may stop after type and address.
  const struct {
    const char* lines;
    int count;
  } rows[] = {{"Dev0 = 5,64\n", 2},          {"Count = -1\nDev0 = 5,64\n", 2}, {"Count = many\nDev0 = 5,64\n", 2},
              {"Count = 0\nDev0 = 5,64\n", 0}, {"count = 1\ndev0 = 5,64\n", 1},  {"Count = 3\nDev2 = 5,64\n", 1}};
  for (const auto& row : rows) {
    start_with_group(QString::fromLatin1(row.lines));
    EXPECT_EQ(i2c_device_count, row.count) << row.lines;
  }
}

TEST_F(I2cSettingsTest, ReadValuesStayWithinWhatADeviceHolds) {
  QString memory;
  // That is 5000 bytes for a memory of 4096; the surplus must be dropped without running past the
  // end.
  for (int k = 0; k < 5000; ++k) memory += QStringLiteral("AB");
  start_with_group(QStringLiteral("Count = 4\nDev0 = 1,104,19,22.5,999,999,99999,-1,99999999999999999\n"
                                  "Dev1 = 1,105,19,22.5,0,0,0,0,-99999999999999999\n"
                                  "Dev2 = 4,80,4096,-1e300\nMem2 = ") +
                   memory + QStringLiteral("\nDev3 = 2,72,4,9999,-1,0,0,0,0\n"));
  ASSERT_EQ(i2c_device_count, 4);
  // Oversized numbers keep their low bits: 999 becomes 231, 99999 becomes 34463, and -1 in a
  // 16-bit field becomes &HFFFF.
  EXPECT_EQ(device(0).inputs, 999 & 255);
  EXPECT_EQ(device(0).config, 999 & 255);
  EXPECT_EQ(device(0).hysteresis, 99999 & 0xFFFF);
  EXPECT_EQ(device(0).overtemperature, 0xFFFF);
  // The clocks stay within the years 1601 to 9999.
  EXPECT_EQ(local_seconds_now() + device(0).clock_offset, last_date_seconds);
  EXPECT_EQ(local_seconds_now() + device(1).clock_offset, first_date_seconds);
  std::vector<uint8_t> back;
  i2c_device_read(0, 7, back);
  // The clock's registers are BCD in the order second, minute, hour, weekday, day, month, year:
  // 23:59:59 on 31 December 9999, a Friday, which is 6 counting from Sunday as 1.
  EXPECT_EQ(back, std::vector<uint8_t>({0x59, 0x59, 0x23, 6, 0x31, 0x12, 0x99}));
  EXPECT_EQ(device(2).temperature, -128);
  // Temperatures are limited to what a signed 16-bit count of 1/256 degrees can hold: -128 up to
  // 32767 / 256, about 127.996.
  EXPECT_EQ(device(3).temperature, 32767.0 / 256);
  EXPECT_EQ(device(3).inputs, 255);
  for (int k = 0; k < 4096; ++k) ASSERT_EQ(device(2).memory[static_cast<size_t>(k)], 0xAB) << k;
}

TEST_F(I2cSettingsTest, AFailedWriteKeepsTheOldFile) {
  load_settings();
  device(0).clock_offset = 3600;
  ASSERT_TRUE(save_settings());
  const QByteArray before = file_bytes();
  append_i2c_device(i2c_24c32, 0x50, 4096);
  device(0).clock_offset = 7200;
  // The limit makes the write fail partway, and it is lifted again before the reload.
  file_write_limit = 100;
  EXPECT_FALSE(save_settings());
  file_write_limit = -1;
  EXPECT_EQ(file_bytes(), before);
  reset_i2c_devices();
  reset_settings();
  load_settings();
  // The reload shows the state of the first save: neither the third device nor the offset of 7200
  // reached the file.
  ASSERT_EQ(i2c_device_count, 2);
  EXPECT_EQ(device(0).clock_offset, 3600);
}

}  // namespace
