#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include "platform/video/video_decoder.h"

#ifndef VIDEO_DECODER_MODULE_FILE
#error "the build names the decoder module"
#endif

namespace platform {

VideoDecoderModule::VideoDecoderModule(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

VideoDecoderModule& VideoDecoderModule::Default() {
  static VideoDecoderModule module([] {
    const std::filesystem::path built(VIDEO_DECODER_MODULE_FILE);
    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) files.push_back((exe.parent_path() / built.filename()).string());
    if (files.empty() || files.front() != built.string()) files.push_back(built.string());
    return files;
  }());
  return module;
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
