#pragma once
#include <cstdint>
#include <deque>
#include <QString>

namespace tarvelo {

// A saved log line still to be replayed: when it is due (ms after the
// replay started) and the saved line after its time field.
struct ReplayLine {
  int64_t due_ms = 0;
  QString line;
};

extern std::deque<ReplayLine> replay_queue;
extern int replay_active;
extern int64_t replay_start_ms;

// A replay file larger than this is not opened.
constexpr int64_t replay_file_byte_limit = 4 * 1024 * 1024;
// Saved log times run from 0 to this many ms; other lines are skipped.
constexpr int64_t latest_replay_time_ms = int64_t{1} << 31;

// network_log.txt: the header line (CR LF), then the Messages log's lines,
// each ended by LF.
QString network_log_file_text();
// Writes it to path; false when the file could not be written whole.
bool write_network_log_file(const QString& path);
// "Save Log...": the save requester, ".txt" added to a name without an
// extension, then "Saved NAME" or "Cannot write PATH" in the status bar.
void save_network_log();

// Reads a saved log's text into replay_queue (emptied first); gives the
// number of lines queued, and in skipped those whose time is not a number
// 0 to latest_replay_time_ms. A time below the line before starts a new
// stretch (a later run of the saved log): its first line is due with the
// line before, the rest at their own distances.
int64_t load_replay_text(const QString& text, int64_t& skipped);
// Loads the file and starts replaying it; "Cannot open PATH" in the status
// bar (the current replay untouched) when it cannot be read or is too large.
bool load_network_replay_file(const QString& path);
// "Replay File...": the open requester, then load_network_replay_file.
void load_network_replay();
// "Stop Replay".
void stop_network_replay();
// Each tick of the 60 ms timer: the due lines delivered (MQTT, UDP) or
// requested (GET), the rest passed over.
void replay_network_step();

void reset_log_replay();

}  // namespace tarvelo
