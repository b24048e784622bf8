#include "platform/core/shared_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

SharedModule::SharedModule(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

std::vector<std::string> SharedModule::BesideTheExecutableThen(const std::string& builtPath) {
  const std::filesystem::path built(builtPath);
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) files.push_back((exe.parent_path() / built.filename()).string());
  if (files.empty() || files.front() != built.string()) files.push_back(built.string());
  return files;
}

void* SharedModule::Symbol(const char* name, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!tried_) {
    tried_ = true;
    for (const std::string& file : candidates_) {
      // A missing file is only worth naming when no candidate exists at all; a file that exists
      // but fails to load (its own libraries are missing) is the reason that matters.
      if (::access(file.c_str(), F_OK) != 0) continue;
      handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle_) {
        file_ = file;
        break;
      }
      const char* why = ::dlerror();
      error_ += (error_.empty() ? "" : "; ") + std::string(why ? why : file + ": cannot load");
    }
    if (!handle_ && error_.empty()) {
      error_ = "no module at";
      for (const std::string& file : candidates_) error_ += " " + file;
    }
  }
  if (!handle_) return error = error_, nullptr;
  void* symbol = ::dlsym(handle_, name);
  if (!symbol) error = file_ + " has no " + name;
  return symbol;
}

}  // namespace platform
