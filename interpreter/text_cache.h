#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <QHash>
#include <QString>
#include "interpreter/scanner.h"

namespace tarvelo {

// The slot of a place (a text's address and a position in it) in a table
// of `size` slots, a power of two: tables keyed by place, whose entries
// hold the text so that no other text can take its address.
inline size_t place_slot(const QChar* data, int64_t pos, size_t size) {
  uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(data)) + static_cast<uint64_t>(pos) * 0x9E3779B97F4A7C15ull;
  key ^= key >> 29;
  key *= 0xBF58476D1CE4E5B9ull;
  key ^= key >> 32;
  return static_cast<size_t>(key & (size - 1));
}

// What a handler reads from a text that depends on the text alone, kept per
// text. The texts a run meets again are mostly the very same strings (the
// statement table's and the parts kept from them), so an entry is found
// first by the string's address, held so no other text can take it, and
// only then by a hash of the characters. Values are shared, so a caller
// keeps its own while a nested statement refills the cache. EXECUTE and the
// command box bring ever new texts, so the cache starts over once large.
template <typename T>
struct TextCache {
  struct Front {
    QString text;
    std::shared_ptr<const T> value;
  };
  static constexpr size_t front_size = 1024;
  static constexpr qsizetype limit = 8192;
  // Longer texts are read afresh each time: kept, a few thousand of them
  // would hold too much memory.
  static constexpr qsizetype longest_cached = 4096;
  std::vector<Front> front;
  QHash<QString, std::shared_ptr<const T>> by_text;

  template <typename Make>
  std::shared_ptr<const T> get(const QString& text, Make make) {
    if (text.size() > longest_cached) return std::make_shared<const T>(make(text));
    if (front.empty()) front.resize(front_size);
    uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(text.constData())) * 0x9E3779B97F4A7C15ull;
    Front& entry = front[(key >> 40) & (front_size - 1)];
    if (entry.value && entry.text.constData() == text.constData() && entry.text.size() == text.size())
      return entry.value;
    std::shared_ptr<const T> value;
    auto found = by_text.constFind(text);
    if (found != by_text.constEnd()) {
      value = found.value();
    } else {
      if (by_text.size() >= limit) {
        own_scan_text();
        by_text.clear();
      }
      value = std::make_shared<const T>(make(text));
      by_text.insert(text, value);
    }
    // The scan may borrow a text of the value the slot lets go of.
    if (entry.value && entry.value.use_count() == 1) own_scan_text_within(entry.value.get(), sizeof(T));
    entry.text = text;
    entry.value = value;
    return value;
  }

  void clear() {
    own_scan_text();
    front.clear();
    by_text.clear();
  }
};

}  // namespace tarvelo
