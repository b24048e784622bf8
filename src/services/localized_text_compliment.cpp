#include "services/localized_text_compliment.h"

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/ui/graphic.h"
#include "services/localization_manager.h"

namespace game {

void LocalizedTextCompliment::SetText() {
  if (keys.empty()) return;
  const int n = static_cast<int>(keys.size());
  const int r = platform::Random::Range(0, n);  // every key, the last one too
  SetTextWithKey(keys[static_cast<std::size_t>(r)]);
}

void LocalizedTextCompliment::SetTextWithKey(const std::string& key) {
  if (auto* widget = GetComponent<platform::Text>()) widget->text = Localized(key);
}

}  // namespace game
