// Build step: the asset folder as the game ships it. Every file is copied as it stands, except
// that JSON documents lose the spaces and line breaks outside their strings: the level files are
// kept indented for the people who edit them, and that layout is about half their size.
//
//   quintaro-assetpack SOURCE_DIR OUT_DIR
//
// A file is rewritten only when its shipped form changed, and whatever OUT_DIR holds that
// SOURCE_DIR no longer has is removed, so the shipped folder is exactly the sources' image.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Fail(const std::string& why) {
  std::fprintf(stderr, "assetpack: %s\n", why.c_str());
  return false;
}

bool Read(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

// The text without the white space between tokens; strings (escapes included) stay as written.
// Only JSON's own four white-space characters count, so nothing a parser reads changes.
std::string Minified(const std::string& json) {
  std::string out;
  out.reserve(json.size());
  bool inString = false, escaped = false;
  for (const char c : json) {
    if (inString) {
      out += c;
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
      out += c;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      out += c;
    }
  }
  return out;
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  std::string now;
  if (Read(path, now) && now == bytes) return true;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Fail("cannot write " + tmp.string());
  }
  fs::rename(tmp, path, ec);
  return ec ? Fail("cannot replace " + path.string() + ": " + ec.message()) : true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quintaro-assetpack SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    Fail(source.string() + " is no folder");
    return 1;
  }
  std::set<fs::path> shipped;
  size_t before = 0, after = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source, ec)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), source);
    std::string bytes;
    if (!Read(entry.path(), bytes)) {
      Fail("cannot read " + entry.path().string());
      return 1;
    }
    before += bytes.size();
    if (entry.path().extension() == ".json") bytes = Minified(bytes);
    after += bytes.size();
    if (!WriteIfChanged(out / relative, bytes)) return 1;
    shipped.insert(relative);
  }
  if (ec) {
    Fail("cannot list " + source.string() + ": " + ec.message());
    return 1;
  }
  // Files (and then folders) the sources no longer have.
  std::set<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(out, ec)) {
    const fs::path relative = fs::relative(entry.path(), out);
    if (entry.is_regular_file() ? !shipped.count(relative) : entry.is_directory() && fs::is_empty(entry.path())) {
      stale.insert(entry.path());
    }
  }
  for (const fs::path& p : stale) fs::remove(p, ec);
  std::printf("assetpack: %zu files, %zu bytes shipped of %zu\n", shipped.size(), after, before);
  return 0;
}
