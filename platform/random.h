#pragma once
#include <cstdint>

namespace tarvelo {

// The platform's seedable pseudo-random generator: the same seed gives the
// same sequence again.
void seed_random_generator(uint64_t seed);
// A pseudo-random integer from 0 to maximum, both included (maximum >= 0).
int64_t random_integer(int64_t maximum);

// Back to the sequence of the fixed start seed.
void reset_random();

}  // namespace tarvelo
