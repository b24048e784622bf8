#include "services/localized_text.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "ui/widgets.h"

namespace game {
namespace {

constexpr std::size_t kMaxLanguageFileBytes = 1 << 20;

const std::map<std::string, std::string>& Texts() {
  static const std::map<std::string, std::string> texts = [] {
    std::map<std::string, std::string> out;
    const std::string path = platform::Paths::AssetPath() + "/localization/English.json";
    const auto bytes = platform::ReadFile(path, kMaxLanguageFileBytes);
    const auto doc = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
      platform::Log::Error("texts: " + path + " is missing or not a JSON object");
      return out;
    }
    for (const auto& [k, v] : doc.items())
      if (v.is_string()) out[k] = v.get<std::string>();
    return out;
  }();
  return texts;
}

}  // namespace

std::string LocalizedText::Lookup(const std::string& key) {
  const auto& texts = Texts();
  const auto it = texts.find(key);
  return it != texts.end() ? it->second : key;
}

void LocalizedText::OnFirstActive() {
  if (!key.empty()) SetTextWithKey(key);
}

void LocalizedText::SetTextWithKey(const std::string& newKey) {
  key = newKey;
  if (auto* text = object().GetComponent<Text>()) text->text = Lookup(key);
}

}  // namespace game
