#pragma once
// A text shown by its localisation key. Only the English texts ship so far
// (assets/localization/English.json); a key without a text shows the key itself, so a missing
// entry is seen rather than hidden.

#include <string>

#include "platform/core/component.h"

namespace game {

class LocalizedText : public platform::Component {
 public:
  std::string key;

  void OnFirstActive() override;
  // Remembers the key and shows its text in the Text on the same object.
  void SetTextWithKey(const std::string& newKey);

  // The text for a key in the shipped language.
  static std::string Lookup(const std::string& key);
};

}  // namespace game
