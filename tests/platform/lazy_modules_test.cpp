// Its own binary: what a process has mapped depends on everything it did before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/net/http.h"
#include "platform/storage/paths.h"
#include "platform/video/video_player.h"
#include "video/test_clip.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono;

namespace {

// Searches this process's own memory map as text, so part of a file name is enough and a version
// suffix does not matter. If the map can't be opened the text is empty and the answer is false.
bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  const std::string all((std::istreambuf_iterator<char>(maps)), {});
  return all.find(library) != std::string::npos;
}

template <class Pred>
bool PollUntil(Pred done, const std::function<void()>& poll) {
  const auto end = steady_clock::now() + seconds(10);
  while (!done() && steady_clock::now() < end) {
    poll();
    std::this_thread::sleep_for(milliseconds(2));
  }
  // Asks once more after the loop, so a condition met by the last poll counts even if the time has
  // just run out.
  return done();
}

}  // namespace

// The order of the checks matters: each "not mapped" check has to come before the first use of
// that library in this process.
TEST(LazyModules, CodecAndNetworkLibrariesAreMappedOnlyOnceUsed) {
  EXPECT_FALSE(Mapped("libavcodec")) << "the engine links FFmpeg again";
  EXPECT_FALSE(Mapped("libvpx"));
  EXPECT_FALSE(Mapped("libcurl"));

  // The process id keeps runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("quintaro-lazy-" + std::to_string(getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(testing_support::MakeTestPatternClip(dir / "clip.ivf"));
  Paths::SetAssetPath(dir.string());
  {
    VideoPlayer player;
    player.SetClip("clip.ivf");
    player.Prepare();
    EXPECT_TRUE(PollUntil([&] { return player.isPrepared(); }, [&] { player.Poll(0); }));
  }
  EXPECT_TRUE(Mapped("libvpx"));
  EXPECT_FALSE(Mapped("libavcodec")) << "a shipped clip needs only the small decoder";

  Http::Poll();
  EXPECT_FALSE(Mapped("libcurl")) << "polling with nothing asked starts nothing";
  std::optional<HttpResponse> got;
  // A file address goes through the same library as a web one, so no server is needed. The handle
  // is kept in a variable because dropping it would cancel the request.
  HttpRequest request = Http::Get("file://" + (dir / "clip.ivf").string(), [&](const HttpResponse& r) { got = r; });
  EXPECT_TRUE(PollUntil([&] { return got.has_value(); }, [] { Http::Poll(); }));
  EXPECT_TRUE(got && got->ok());
  EXPECT_TRUE(Mapped("libcurl"));
  fs::remove_all(dir);
}
