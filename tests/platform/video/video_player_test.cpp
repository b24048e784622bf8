/*
 * Tests a video player that decodes on a worker thread and hands its results over when it is
 * polled. The fixture makes VP9 and MPEG-4 clips once with ffmpeg, adds damaged copies, and points
 * the asset path at them before each test. A test sets a source, calls Prepare or Play, and then
 * drives the player by hand: one helper polls without moving the clip's clock, one moves the clock
 * in small steps, and one takes in frames that are due but late. Frame serials, loop counts, log
 * lines and the process's thread count show the outcome.
 */
#include "platform/video/video_player.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../net/local_http_server.h"
#include "test_clip.h"
#include "platform/core/log.h"
#include "platform/storage/paths.h"

namespace fs = std::filesystem;
using namespace platform;
using namespace std::chrono;

namespace {

using testing_support::ThreadCount;

// Clip time moves by the seconds passed to Poll, not by the wall clock. The sleeps in the helpers
// only give the worker time to decode, so the frame numbers the tests expect are exact.
class VideoPlayerTest : public ::testing::Test {
 protected:
  static inline fs::path dir;

  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("quintaro-video-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* format : {"mp4", "ivf"}) {
      const std::string clip = std::string("clip.") + format;
      ASSERT_TRUE(testing_support::MakeTestPatternClip(dir / clip)) << "ffmpeg could not make " << clip;
      // This source already contains an '=', so the helper joins its options with a colon:
      // "color=c=0xff2000:size=64x48:rate=10".
      ASSERT_TRUE(testing_support::MakeTestPatternClip(dir / (std::string("red.") + format), "color=c=0xff2000"));
      std::ifstream whole(dir / clip, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(whole)), {});
      // Only the first third of the bytes is kept. ffmpeg writes an MP4's index after the media
      // data by default, so the cut takes the index away.
      std::ofstream(dir / (std::string("truncated.") + format), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
      // Noise behind a valid start: an IVF header, or MP4's first box.
      const std::string start = format == std::string("ivf") ? bytes.substr(0, 32) : std::string();
      std::ofstream(dir / (std::string("noise.") + format), std::ios::binary) << start + std::string(4096, '\x5a');
    }
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void SetUp() override { Paths::SetAssetPath(dir.string()); }

  // Polls like a frame loop until prepared or failed (a log line), within a time limit.
  static bool WaitPrepared(VideoPlayer& p, LogCapture* log = nullptr, milliseconds limit = milliseconds(5000)) {
    const auto end = steady_clock::now() + limit;
    while (steady_clock::now() < end) {
      // Polling with 0 picks up finished work without moving the clip, so its first frame is still
      // the current one on return. With a log given, the first captured line ends the wait;
      // without one, a failed player uses up the whole limit.
      p.Poll(0);
      if (p.isPrepared() || (log && !log->lines().empty())) return p.isPrepared();
      std::this_thread::sleep_for(milliseconds(2));
    }
    return false;
  }
  // Advances playback in frame-sized steps, giving the worker time to decode ahead.
  static void Advance(VideoPlayer& p, double seconds, double step = 0.05) {
    // The small margin keeps rounding in the repeated sum from adding a step: 0.35 s at 0.05 a
    // step makes exactly seven polls.
    for (double t = 0; t < seconds - 1e-9; t += step) {
      std::this_thread::sleep_for(milliseconds(3));
      p.Poll(step);
    }
  }
  // On a loaded machine the worker can fall behind the clock: polling without advancing it
  // takes in the frames already due, and never one more, until the condition holds.
  template <class Condition>
  static bool Settle(VideoPlayer& p, Condition done, milliseconds limit = milliseconds(5000)) {
    const auto end = steady_clock::now() + limit;
    // The condition is tested before polling, so a player that has already caught up is left
    // untouched. Running out of time gives false, and callers that ignore the result compare the
    // serial right after.
    while (!done()) {
      if (steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(milliseconds(2));
      p.Poll(0);
    }
    return true;
  }
};

}  // namespace

TEST_F(VideoPlayerTest, PreparesInTheBackgroundAndReportsOnceOnTheMainThread) {
  for (const char* clip : {"clip.ivf", "clip.mp4"}) {
    SCOPED_TRACE(clip);
    VideoPlayer player;
    player.SetClip(clip);
    int reports = 0;
    std::thread::id reportedOn;
    player.AddPrepareCompleted([&](VideoPlayer& p) {
      ++reports;
      reportedOn = std::this_thread::get_id();
      EXPECT_EQ(&p, &player);
    });
    player.Prepare();
    // Long enough for the worker to finish a clip this small, so a report sent from its own thread
    // would show up here.
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(reports, 0) << "completion must wait for Poll";
    ASSERT_TRUE(WaitPrepared(player));
    // More polls after completion must not repeat the report.
    for (int i = 0; i < 5; ++i) player.Poll(0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedOn, std::this_thread::get_id());

    EXPECT_EQ(player.width(), 64);
    EXPECT_EQ(player.height(), 48);
    EXPECT_DOUBLE_EQ(player.frameRate(), 10.0);
    const VideoFrame* frame = player.currentFrame();
    ASSERT_NE(frame, nullptr);
    // Four bytes a pixel, 64 * 48 * 4 = 12288, with alpha as the fourth. The frame is there after
    // Prepare alone, before any Play.
    ASSERT_EQ(frame->rgba.size(), 64u * 48u * 4u);
    EXPECT_EQ(frame->rgba[3], 255);
    EXPECT_FALSE(player.isPlaying());
  }
}

TEST_F(VideoPlayerTest, BothDecodersGiveThePictureItsColours) {
  for (const char* clip : {"red.ivf", "red.mp4"}) {
    SCOPED_TRACE(clip);
    VideoPlayer player;
    player.SetClip(clip);
    player.Prepare();
    ASSERT_TRUE(WaitPrepared(player));
    const std::vector<std::uint8_t>& rgba = player.currentFrame()->rgba;
    // The first pixel, one near the middle and the last. With 12288 bytes, 12288 / 8 + 13 = 1549
    // lies in row 24, column 13, and 12288 / 4 - 1 = 3071 is the final pixel.
    for (std::size_t pixel : {std::size_t{0}, rgba.size() / 8 + 13, rgba.size() / 4 - 1}) {
      // Lossy coding and the trip through YUV shift the colours a little, hence the tolerance;
      // alpha is not part of the clip and has to be exact.
      EXPECT_NEAR(rgba[pixel * 4 + 0], 0xff, 6);
      EXPECT_NEAR(rgba[pixel * 4 + 1], 0x20, 6);
      EXPECT_NEAR(rgba[pixel * 4 + 2], 0x00, 6);
      EXPECT_EQ(rgba[pixel * 4 + 3], 255);
    }
  }
}

TEST_F(VideoPlayerTest, PlaysAtTheClipRateThenStopsOrLoops) {
  for (const char* clip : {"clip.ivf", "clip.mp4"}) {
    SCOPED_TRACE(clip);
    VideoPlayer player;
    player.SetClip(clip);
    player.Play();  // prepares first
    ASSERT_TRUE(WaitPrepared(player));
    EXPECT_TRUE(player.isPlaying());
    const auto first = player.currentFrame()->rgba;
    // The serial counts frames shown, and the first one is shown by preparing, before the clock
    // has moved.
    EXPECT_EQ(player.frameSerial(), 1u);

    Advance(player, 0.35);  // frames due at 0.1, 0.2, 0.3
    Settle(player, [&] { return player.frameSerial() >= 4u; });
    // One frame from preparing and three that fell due make 4. Stopping at 0.35, midway between
    // two frames, keeps rounding of the clock from changing the count.
    EXPECT_EQ(player.frameSerial(), 4u);
    EXPECT_NE(player.currentFrame()->rgba, first) << "the picture should move";
    // This brings the clock to 0.95, past the clip's 0.5 s. Only the frame at 0.4 is left to show,
    // so the serial ends at 5.
    Advance(player, 0.6);
    EXPECT_TRUE(Settle(player, [&] { return !player.isPlaying(); })) << "a clip without looping ends";
    EXPECT_EQ(player.frameSerial(), 5u);

    // Play after the end starts over; with looping it keeps wrapping at the clip's length.
    player.SetLooping(true);
    player.Play();
    Advance(player, 0.05);
    Settle(player, [&] { return player.frameSerial() >= 6u; });
    EXPECT_EQ(player.currentFrame()->rgba, first);
    // The clock is now 1.65 s past the restart. Frames at 0, 0.1 and so on up to 1.6 make 17, on
    // top of the 5 from the first run.
    Advance(player, 1.6);  // wraps at 0.5, 1.0, 1.5
    Settle(player, [&] { return player.frameSerial() >= 5u + 17u; });
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.loopCount(), 3);
    EXPECT_EQ(player.frameSerial(), 5u + 17u);

    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    // Stop ends playback but keeps the clip prepared.
    EXPECT_TRUE(player.isPrepared());
    const auto serial = player.frameSerial();
    Advance(player, 0.3);
    EXPECT_EQ(player.frameSerial(), serial) << "a stopped player shows no new frames";
  }
}

TEST_F(VideoPlayerTest, BadSourcesNeverPrepareAndLogOnce) {
  struct Case {
    const char* name;
    bool address;
  } cases[] = {
      {"missing.mp4", false},   {"noise.mp4", false}, {"truncated.mp4", false}, {"../clip.mp4", false},
      {"noise.ivf", false},     {"truncated.ivf", false},
      {"http://127.0.0.1:1/clip.mp4", true},          {"file:///etc/hostname", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    VideoPlayer player;
    int reports = 0;
    player.AddPrepareCompleted([&](VideoPlayer&) { ++reports; });
    if (c.address) player.SetUrl(c.name); else player.SetClip(c.name);
    player.Play();
    EXPECT_FALSE(WaitPrepared(player, &log));
    // Twenty more polls move the clock a full second, so a failed player that tried again, logged
    // again or started playing would be noticed.
    for (int i = 0; i < 20; ++i) {
      player.Poll(0.05);
      std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentFrame(), nullptr);
    EXPECT_EQ(log.Count("video"), 1);
  }
}

TEST_F(VideoPlayerTest, WithoutALoadableDecoderModuleEveryClipFailsWithTheReason) {
  Dl_info libc{};
  // dladdr gives the path of the library that holds strlen: a real library that loads but lacks
  // the factory function, as the third case needs.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::strlen), &libc), 0);
  const fs::path notALibrary = dir / "not-a-module.so";
  std::ofstream(notALibrary) << "text";
  struct Case {
    const char* name;
    std::vector<std::string> files;
    const char* reason;
  } cases[] = {
      {"missing", {(dir / "nowhere.so").string()}, "no module at"},
      {"not a library", {notALibrary.string()}, "not-a-module.so"},
      {"a library without the factory", {libc.dli_fname}, "has no platform_create_video_decoder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made outside the attempt loop, so both players are given the same module and the second one
    // meets the outcome of the first load.
    VideoDecoderModule module(c.files);
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second finds the same reason, loads nothing
      LogCapture log;
      VideoPlayer player(module);
      // A good clip, which leaves the decoder module as the only cause of failure.
      player.SetClip("clip.mp4");
      player.Play();
      EXPECT_FALSE(WaitPrepared(player, &log));
      ASSERT_EQ(log.Count("video"), 1);
      EXPECT_TRUE(log.Contains("video playback unavailable")) << log.lines()[0];
      EXPECT_TRUE(log.Contains(c.reason)) << log.lines()[0];
      EXPECT_EQ(player.currentFrame(), nullptr);
    }
  }
  // The engine's own module still plays.
  VideoPlayer player;
  player.SetClip("clip.ivf");
  player.Prepare();
  EXPECT_TRUE(WaitPrepared(player));
}

TEST_F(VideoPlayerTest, StreamsFromAnAddress) {
  testing_support::LocalHttpServer server(dir.string());
  ASSERT_TRUE(server.running());
  VideoPlayer player;
  player.SetUrl(server.Url("/files/clip.mp4"));
  player.Prepare();
  ASSERT_TRUE(WaitPrepared(player));
  EXPECT_EQ(player.width(), 64);
}

TEST_F(VideoPlayerTest, ReleasesItsThreadsWhenDestroyed) {
  // The players below live in inner blocks, so their destructors have finished by the time the
  // threads are counted again.
  const auto before = ThreadCount();
  {
    VideoPlayer player;
    player.SetClip("clip.ivf");
    player.SetLooping(true);
    player.Play();
    ASSERT_TRUE(WaitPrepared(player));
    Advance(player, 0.3);
    EXPECT_GT(ThreadCount(), before);
  }
  EXPECT_EQ(ThreadCount(), before);

  // A player dropped while its address never answers does not wait for the network time-out.
  testing_support::LocalHttpServer server;
  ASSERT_TRUE(server.running());
  const auto start = steady_clock::now();
  {
    VideoPlayer player;
    player.SetUrl(server.Url("/hang"));
    player.Prepare();
    // Gives the request time to go out, so the player is destroyed while it waits for the answer.
    std::this_thread::sleep_for(milliseconds(200));
  }
  // The bound includes the 0.2 s sleep above, which leaves the destructor less than 2.8 s.
  EXPECT_LT(steady_clock::now() - start, seconds(3));
  // The server is still alive here, so an equal count also means that it runs no thread in this
  // process.
  EXPECT_EQ(ThreadCount(), before);
}
