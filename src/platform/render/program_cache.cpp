#include "platform/render/program_cache.h"

#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl.h"
#include "platform/storage/atomic_file.h"

namespace platform::render {

namespace {

namespace fs = std::filesystem;

ProgramCache::Counts g_counts;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

constexpr char kMagic[4] = {'Q', 'P', 'R', 'G'};
constexpr uint32_t kVersion = 1;
constexpr size_t kMaxBytes = 4u << 20;  // far above any of ours: a bigger file is not one of them

struct Header {
  char magic[4];
  uint32_t version;
  uint64_t key;
  uint32_t format;
  uint32_t length;
  uint64_t checksum;  // of the binary that follows
};

uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string_view GlString(GLenum which) {
  const GLubyte* s = gl::GetString(which);
  return s != nullptr ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

fs::path FileFor(std::string_view name) { return Folder() / (std::string(name) + ".bin"); }

void Drop(const fs::path& file, const std::string& why) {
  std::error_code ignored;
  fs::remove(file, ignored);
  ++g_counts.dropped;
  Log::Info("render: kept program " + file.filename().string() + " dropped (" + why + "), built again");
}

}  // namespace

void ProgramCache::SetFolder(fs::path folder) { Folder() = std::move(folder); }
const ProgramCache::Counts& ProgramCache::counts() { return g_counts; }
const fs::path& ProgramCache::folder() { return Folder(); }

uint64_t ProgramCache::Key(std::string_view vertex, std::string_view fragment, bool gles) {
  if (Folder().empty() || !gl::Loaded()) return 0;
  GLint formats = 0;
  gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) return 0;
  uint64_t h = 14695981039346656037ull;
  // Separators keep ("ab", "c") and ("a", "bc") apart.
  for (std::string_view part : {GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION),
                                std::string_view(gles ? "es" : "core"), vertex, fragment}) {
    h = Fnv(h, part);
    h = Fnv(h, std::string_view("\0", 1));
  }
  return h == 0 ? 1 : h;
}

bool ProgramCache::Load(std::string_view name, uint32_t program, uint64_t key) {
  if (key == 0) return false;
  const fs::path file = FileFor(name);
  std::error_code missing;
  if (!fs::exists(file, missing)) return false;
  std::string why;
  const std::optional<std::string> bytes = ReadFile(file, kMaxBytes, &why);
  if (!bytes) {
    Drop(file, why.empty() ? "unreadable" : why);
    return false;
  }
  Header h{};
  if (bytes->size() < sizeof h) {
    Drop(file, "short");
    return false;
  }
  std::memcpy(&h, bytes->data(), sizeof h);
  const std::string_view binary = std::string_view(*bytes).substr(sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) {
    Drop(file, "not a kept program");
    return false;
  }
  if (h.key != key) {
    Drop(file, "another driver or other sources");
    return false;
  }
  if (h.length != binary.size() || h.checksum != Fnv(14695981039346656037ull, binary)) {
    Drop(file, "damaged");
    return false;
  }
  gl::ProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
  GLint linked = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    Drop(file, "refused by the driver");
    return false;
  }
  ++g_counts.loaded;
  return true;
}

void ProgramCache::Store(std::string_view name, uint32_t program, uint64_t key) {
  if (key == 0) return;
  GLint length = 0;
  gl::GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<size_t>(length) > kMaxBytes) return;
  std::string bytes(sizeof(Header) + static_cast<size_t>(length), '\0');
  GLenum format = 0;
  GLsizei written = 0;
  gl::GetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
  if (written <= 0) return;
  bytes.resize(sizeof(Header) + static_cast<size_t>(written));
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.key = key;
  h.format = format;
  h.length = static_cast<uint32_t>(written);
  h.checksum = Fnv(14695981039346656037ull, std::string_view(bytes).substr(sizeof h));
  std::memcpy(bytes.data(), &h, sizeof h);
  // Not synced: a file torn by a crash fails its checksum and is built again, and the first
  // frame should not wait on the disk.
  std::error_code error;
  fs::create_directories(Folder(), error);
  const fs::path file = FileFor(name);
  const fs::path temp = file.string() + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      fs::remove(temp, error);
      Log::Info("render: cannot keep program " + std::string(name) + " in " + Folder().string());
      return;
    }
  }
  fs::rename(temp, file, error);
  if (error) {
    fs::remove(temp, error);
    Log::Info("render: cannot keep program " + std::string(name) + " in " + Folder().string());
    return;
  }
  ++g_counts.stored;
}

}  // namespace platform::render
