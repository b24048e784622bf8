#include "platform/core/random.h"

namespace platform {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xoroshiro128+: small, fast, and the same sequence on every platform (unlike std distributions).
uint32_t Random::NextBits() {
  const uint64_t s0 = state_[0];
  uint64_t s1 = state_[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Multiply-shift maps 32 bits onto the span without the bias of a plain modulo.
  return lo + static_cast<int>((static_cast<uint64_t>(NextBits()) * span) >> 32);
}

float Random::value() {
  // 24 bits over (2^24 - 1) reaches both 0 and 1 exactly.
  return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
  const float x = lo + (hi - lo) * value();
  // Rounding may step just past a bound; the contract is inclusive, never outside.
  return lo <= hi ? (x < lo ? lo : x > hi ? hi : x) : (x < hi ? hi : x > lo ? lo : x);
}

}  // namespace platform
