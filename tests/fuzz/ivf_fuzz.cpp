// libFuzzer target for the clip reader (IVF with VP8 or VP9), the decoder module as the game
// loads it: whatever the bytes, opening refuses them with a reason or the clip plays, every
// frame it gives is the size it announced, and a rewind starts it again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/video/video_decoder.h"

extern "C" platform::VideoDecoder* platform_create_video_decoder(int interfaceVersion);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader opens files by name, so each input becomes an in-memory file.
  static const int fd = memfd_create("clip", 0);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

  std::unique_ptr<platform::VideoDecoder> decoder(platform_create_video_decoder(platform::VideoDecoder::kInterfaceVersion));
  if (!decoder) std::abort();
  std::string error;
  if (!decoder->Open(path, false, nullptr, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  platform::VideoFrame frame;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 16; ++i) {
      const auto result = decoder->Next(frame, error);
      if (result == platform::VideoDecoder::Result::Error && error.empty()) std::abort();
      if (result != platform::VideoDecoder::Result::Frame) break;
      if (frame.width != decoder->width() || frame.height != decoder->height() ||
          frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
        std::abort();
    }
    if (!decoder->Rewind(error)) break;
  }
  return 0;
}
