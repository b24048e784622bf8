#pragma once
// Command-line flags for desktop runs and tests. The game itself needs none of them.
//   --data-dir DIR    persistent data folder (default: the per-user data folder)
//   --level FILE      play one level file directly
//   --seed N          fix every random draw
//   --headless        no window
//   --autoplay N      let the autoplayer play N levels
//   --screenshot FILE render offscreen and write a PNG after --frames frames (default 3)
//   --frames N        frames before the screenshot, or how long a headless run lasts
//   --screenshot-when NAME  take the screenshot once the control NAME can be tapped and the
//                     screen has settled; --frames is then the most frames to wait
//   --screenshot-after N  with --screenshot-when: the frames from then to the picture (20, a
//                     third of a second, by default)
//   --window WxH      window size in pixels (default 540x960)
//   --record FILE     write the seed and every touch with its frame
//   --replay FILE     play a recording back (headless: at its own frame times)
//   --clock-offset S  shift the wall clock the game reads by S seconds (negative: back)
//   --lang CODE       use this language ("de", "zh_HK") instead of the device's or the saved choice
//   --frame-stats     windowed: log the drawn frames' work, draw calls and world scale
//   --world-scale F   draw the world at F of the window's pixels (nearest step) instead of the
//                     scale chosen by frame time: pictures of what a slow device shows

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AppOptions {
  std::string dataDir;
  std::string assetDir;  // empty: the build's asset folder
  std::string levelFile;
  std::string screenshotFile;
  std::string screenshotWhen;  // a control's name; empty: the picture is taken at --frames
  int screenshotAfterFrames = 20;
  std::string recordFile;
  std::string replayFile;
  std::string language;  // --lang; empty: the saved choice or the device's
  std::optional<uint64_t> seed;
  bool headless = false;
  bool frameStats = false;
  float worldScale = 0;  // --world-scale; 0: chosen by frame time (windowed), 1 for pictures
  bool noAudio = false;  // --no-audio: no audio device and no sounds made
  int autoplayLevels = 0;
  int frames = 3;
  int windowWidth = 540;
  int windowHeight = 960;
  int64_t clockOffsetSeconds = 0;
  bool help = false;
  std::string error;  // the first problem found; empty when the flags are fine
};

AppOptions ParseAppOptions(int argc, const char* const* argv);
const char* AppOptionsUsage();

}  // namespace platform
