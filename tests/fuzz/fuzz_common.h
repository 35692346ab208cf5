#pragma once
#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace tarvelo_fuzz {

// Makes the offscreen QGuiApplication and a private home folder, once per
// process, so nothing a target does reaches the user's own settings.
void start_fuzz_process(int* argc, char*** argv);

// The folder of this process only (settings, files a program writes).
QString private_folder();

// Every file's state back to its reset, on the virtual clock, with message
// boxes answered by script. Done once at start-up and at the end of every
// input rather than at its start, so an input frees what it made before it
// ends: libFuzzer runs an input again, and may scan the whole heap for
// leaks, whenever it ends with more allocations than frees.
void reset_all_state();

// The fuzzer's bytes as program text: UTF-8, invalid sequences replaced.
QString bytes_to_text(const uint8_t* data, size_t size);

}  // namespace tarvelo_fuzz
