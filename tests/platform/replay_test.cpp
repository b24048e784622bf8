// Replays are outside files: every hostile shape is refused with a reason, quickly and in
// little memory, and a recording reads back as it was written.
#include "platform/app/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fifo.h"

using platform::Replay;

TEST(Replay, ARecordingReadsBackAsWritten) {
  Replay r;
  r.seed = 7;
  r.screenWidth = 1080;
  r.screenHeight = 1920;
  r.frameTimes = {0.016f, 0.02f};
  r.events.push_back({1, 0, platform::PointerEvent::Down, {10, 20}});
  r.events.push_back({2, 0, platform::PointerEvent::Up, {15, 25}});
  std::string why;
  auto back = Replay::FromJson(r.ToJson(), &why);
  ASSERT_TRUE(back) << why;
  // Comparing the two texts checks all the fields that ToJson writes at once, including the order
  // of the events.
  EXPECT_EQ(back->ToJson(), r.ToJson());
}

TEST(Replay, HostileFilesAreRefusedWithAReason) {
  // 1 << 20 is 1,048,576 brackets, opened and then closed, so the text is well formed and its
  // depth is the only reason to refuse it.
  const std::string nested = "{\"seed\": 1, \"events\": [], \"x\": " + std::string(1 << 20, '[') +
                             std::string(1 << 20, ']') + "}";
  // The lambda is called on the spot and writes 5,000,000 zeros. The closing "0]}" adds one more,
  // so no comma is left hanging and only the count is at fault.
  const std::string many = "{\"seed\": 1, \"events\": [], \"frameTimes\": [" + [] {
    std::string s;
    for (int i = 0; i < 5'000'000; ++i) s += "0,";
    return s;
  }() + "0]}";
  // The large numbers are picked around 2^32: cut to 32 bits, 4294967396 would become a plausible
  // width of 100, and 4294967296 would become finger 0.
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"deep nesting", nested, "nested deeper"},
      {"too many values", many, "more than"},
      {"screen wider than 32 bits", "{\"seed\": 1, \"events\": [], \"screen\": [4294967396, 100]}", "screen size"},
      {"finger beyond 32 bits", "{\"seed\": 1, \"events\": [{\"frame\": 1, \"finger\": 4294967296, \"event\": "
                                "\"down\", \"x\": 1, \"y\": 1}]}", "finger"},
      {"not JSON", "{\"seed\": ", "not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(Replay::FromJson(c.text, &why)) << c.name;
    // Refusal alone is not enough: the reason must match, or a case could pass by failing for
    // something else.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

TEST(Replay, AFifoGivenAsTheFileFailsAtOnce) {
  // The process id keeps test runs at the same time from sharing a path.
  const auto path = std::filesystem::temp_directory_path() / ("quintaro-replay-" + std::to_string(::getpid()));
  testsupport::Fifo fifo(path);
  std::string why;
  // Opening a FIFO for reading normally waits until a writer appears, so Load has to notice the
  // file type without waiting.
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(path, [&] { return Replay::Load(path.string(), &why).has_value(); }));
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
}
