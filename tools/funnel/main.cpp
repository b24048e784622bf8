// quintaro-funnel FOLDER_OR_FILE...
// Each argument is a data folder (its analytics.jsonl and attribution.jsonl are read) or an
// analytics.jsonl file (the attribution.jsonl beside it is read too). Each is one player.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "funnel.h"

namespace {
// Event logs stay small; a file past this is no log of ours.
constexpr std::uintmax_t kMaxBytes = 256u << 20;

bool ReadText(const std::filesystem::path& p, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  if (std::filesystem::file_size(p, ec) > kMaxBytes) {
    std::fprintf(stderr, "quintaro-funnel: %s is over 256 MB; skipped\n", p.string().c_str());
    return false;
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quintaro-funnel DATA_FOLDER_OR_ANALYTICS_FILE...\n");
    return 2;
  }
  funnel::Funnel f;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p = argv[i];
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::is_directory(p, ec) ? p : p.parent_path();
    const std::filesystem::path analytics = std::filesystem::is_directory(p, ec) ? folder / "analytics.jsonl" : p;
    std::string a, b;
    if (!ReadText(analytics, a)) {
      std::fprintf(stderr, "quintaro-funnel: no events in %s\n", analytics.string().c_str());
      return 1;
    }
    ReadText(folder / "attribution.jsonl", b);
    funnel::AddPlayer(f, a, b);
  }
  std::fputs(funnel::Format(f).c_str(), stdout);
  return 0;
}
