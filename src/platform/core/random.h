#pragma once
// The one source of chance. Seeded once per run (tests fix the seed), so every draw repeats.
//   Range(int lo, int hi)      lo <= n < hi   (hi <= lo gives lo)
//   Range(float lo, float hi)  lo <= x <= hi
//   value()                    0 <= x <= 1

#include <cstdint>

namespace platform {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int lo, int hi);
  static float Range(float lo, float hi);
  static float value();
  static uint32_t NextBits();  // 32 uniform bits

 private:
  static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};
};

}  // namespace platform
