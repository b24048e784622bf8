#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/video/video_decoder.h"

#if !defined(VIDEO_DECODER_IVF_FILE) || !defined(VIDEO_DECODER_FFMPEG_FILE)
#error "the build names the decoder modules"
#endif

namespace platform {

VideoDecoderModule::VideoDecoderModule(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

namespace {

std::vector<std::string> BesideTheExecutableThenBuilt(const std::filesystem::path& built) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) files.push_back((exe.parent_path() / built.filename()).string());
  if (files.empty() || files.front() != built.string()) files.push_back(built.string());
  return files;
}

bool StartsAsIvf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::memcmp(magic, "DKIF", sizeof magic) == 0;
}

}  // namespace

VideoDecoderModule& VideoDecoderModule::ForSource(const std::string& source, bool isAddress) {
  static VideoDecoderModule ivf(BesideTheExecutableThenBuilt(VIDEO_DECODER_IVF_FILE));
  static VideoDecoderModule ffmpeg(BesideTheExecutableThenBuilt(VIDEO_DECODER_FFMPEG_FILE));
  return !isAddress && StartsAsIvf(source) ? ivf : ffmpeg;
}

bool VideoDecoderModule::Load() {
  if (tried_) return factory_ != nullptr;
  tried_ = true;
  std::string reasons;
  for (const std::string& file : candidates_) {
    // A missing file is only worth naming when no candidate exists at all; a file that exists
    // but fails to load (its codec libraries are missing) is the reason that matters.
    if (::access(file.c_str(), F_OK) != 0) continue;
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : file + ": cannot load");
      continue;
    }
    auto factory = reinterpret_cast<Factory>(::dlsym(handle, kFactorySymbol));
    if (!factory) {
      reasons += (reasons.empty() ? "" : "; ") + file + ": not a video decoder module";
      ::dlclose(handle);
      continue;
    }
    factory_ = factory;
    return true;
  }
  if (reasons.empty()) {
    reasons = "no decoder module at";
    for (const std::string& file : candidates_) reasons += " " + file;
  }
  error_ = "video playback unavailable: " + reasons;
  return false;
}

std::unique_ptr<VideoDecoder> VideoDecoderModule::Create(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Load()) return error = error_, nullptr;
  std::unique_ptr<VideoDecoder> decoder(factory_(VideoDecoder::kInterfaceVersion));
  if (!decoder) error = "video playback unavailable: the decoder module is from another build";
  return decoder;
}

}  // namespace platform
