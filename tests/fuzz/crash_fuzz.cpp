// A harness with a known finding of each kind, set off by its exact input: the check that a
// finding in a fuzz run fails the run (and so CI) with the input kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <chrono>
#include <thread>

namespace {
volatile int g_sink = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input == "crash") std::abort();
  if (input == "leak") {
    char* lost = static_cast<char*>(std::malloc(64));
    std::memset(lost, 1, 64);
    g_sink = lost[3];
  }
  if (input == "hang") std::this_thread::sleep_for(std::chrono::seconds(30));
  if (input == "overflow") {
    char* block = new char[8];
    g_sink = block[8 + static_cast<int>(size & 1)];  // one past the end
    delete[] block;
  }
  return 0;
}
