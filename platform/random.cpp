// The seedable pseudo-random generator behind RND. It owns only its 64-bit
// state; the interpreter decides what a seed is and how results are scaled.

#include "platform/random.h"

namespace tarvelo {

static constexpr uint64_t start_seed = 0x853C49E6748FEA9BULL;
static uint64_t random_state = start_seed;

// splitmix64: every seed, 0 included, gives a full-period sequence.
static uint64_t next_random_bits() {
  random_state += 0x9E3779B97F4A7C15ULL;
  uint64_t z = random_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void seed_random_generator(uint64_t seed) { random_state = seed; }

int64_t random_integer(int64_t maximum) {
  if (maximum <= 0) return 0;
  uint64_t span = static_cast<uint64_t>(maximum) + 1;
  // Draws above the last whole multiple of span are rejected, so every
  // result is equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t bits;
  do bits = next_random_bits();
  while (bits >= limit);
  return static_cast<int64_t>(bits % span);
}

void reset_random() { random_state = start_seed; }

}  // namespace tarvelo
