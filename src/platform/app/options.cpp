#include "platform/app/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/storage/device_locale.h"

namespace platform {
namespace {

// Succeeds only if the whole text is one number that fits N: "12" passes, while "", "+12" and
// "12x" fail. With "12x", out already holds 12 when false is returned.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first 'x', so "540x960" gives 540 and 960, and "540x960x2" fails because "960x2"
// is not a number.
bool ParseSize(std::string_view text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 16384 && h <= 16384;
}

// A century either way keeps every clock reading inside the clock's range.
constexpr int64_t kMaxClockOffset = int64_t{100} * 366 * 86400;

}  // namespace

const char* AppOptionsUsage() {
  return "  --data-dir DIR  --level FILE  --seed N  --headless  --autoplay N\n"
         "  --screenshot FILE  --frames N  --window WxH  --clock-offset SECONDS  --lang CODE\n"
         "  --screenshot-when NAME  with --screenshot: once the control NAME can be tapped\n"
         "  --screenshot-after N    with --screenshot-when: N frames after that (20 by default)\n"
         "  --asset-dir DIR   read the shipped data from DIR instead of the build's asset folder\n"
         "  --record FILE     write the seed and every touch with its frame\n"
         "  --replay FILE     play a recording back (headless: at its own frame times)\n"
         "  --frame-stats     windowed: log the drawn frames' work (median, 99th percentile), draw\n"
         "                    calls and world scale every 120 drawn frames\n"
         "  --world-scale F   draw the world at F (0.5 to 1) of the window's pixels, not by frame time\n"
         "  --no-audio        no audio device and no sounds made (the bots' many short games)\n";
}

AppOptions ParseAppOptions(int argc, const char* const* argv) {
  AppOptions o;
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    const std::string_view flag = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        o.error = std::string(flag) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--no-audio") {
      o.noAudio = true;
    } else if (flag == "--frame-stats") {
      o.frameStats = true;
    } else if (flag == "--world-scale") {
      if (value(v) && (!ParseNumber(v, o.worldScale) || !(o.worldScale >= 0.5f && o.worldScale <= 1.0f)))
        o.error = "--world-scale wants a share of the window from 0.5 to 1, not '" + std::string(v) + "'";
    } else if (flag == "--data-dir") {
      if (value(v)) o.dataDir = v;
    } else if (flag == "--asset-dir") {
      if (value(v)) o.assetDir = v;
    } else if (flag == "--level") {
      if (value(v)) o.levelFile = v;
    } else if (flag == "--screenshot") {
      if (value(v)) o.screenshotFile = v;
    } else if (flag == "--screenshot-when") {
      if (value(v)) o.screenshotWhen = v;
    } else if (flag == "--screenshot-after") {
      if (value(v) && (!ParseNumber(v, o.screenshotAfterFrames) || o.screenshotAfterFrames < 1 || o.screenshotAfterFrames > 36000))
        o.error = "--screenshot-after wants a count of frames, not '" + std::string(v) + "'";
    } else if (flag == "--record") {
      if (value(v)) o.recordFile = v;
    } else if (flag == "--replay") {
      if (value(v)) o.replayFile = v;
    } else if (flag == "--seed") {
      uint64_t seed = 0;
      if (value(v)) {
        if (ParseNumber(v, seed)) o.seed = seed;
        else o.error = "--seed wants a whole number, not '" + std::string(v) + "'";
      }
    } else if (flag == "--autoplay") {
      if (value(v) && (!ParseNumber(v, o.autoplayLevels) || o.autoplayLevels < 0))
        o.error = "--autoplay wants a count of levels, not '" + std::string(v) + "'";
    } else if (flag == "--frames") {
      if (value(v) && (!ParseNumber(v, o.frames) || o.frames < 1))
        o.error = "--frames wants a positive count, not '" + std::string(v) + "'";
    } else if (flag == "--window") {
      if (value(v) && !ParseSize(v, o.windowWidth, o.windowHeight))
        o.error = "--window wants WIDTHxHEIGHT (64 to 16384 each), not '" + std::string(v) + "'";
    } else if (flag == "--lang") {
      if (value(v)) {
        if (DeviceLocale::IsValidCode(v)) o.language = v;
        else o.error = "--lang wants a language code such as de or zh_HK, not '" + std::string(v) + "'";
      }
    } else if (flag == "--clock-offset") {
      if (value(v) && (!ParseNumber(v, o.clockOffsetSeconds) || o.clockOffsetSeconds < -kMaxClockOffset ||
                       o.clockOffsetSeconds > kMaxClockOffset))
        o.error = "--clock-offset wants whole seconds within 100 years, not '" + std::string(v) + "'";
    } else {
      o.error = "unknown flag '" + std::string(flag) + "'";
    }
  }
  if (o.error.empty() && !o.screenshotWhen.empty() && o.screenshotFile.empty())
    o.error = "--screenshot-when needs --screenshot FILE";
  return o;
}

}  // namespace platform
