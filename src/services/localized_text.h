#pragma once
// Fills the text on its object from a key, with a number or the game's title in the value's
// placeholders.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/graphic.h"

namespace game {

class LocalizedText : public platform::Component {
 public:
  std::string key;
  // Shown instead while `key` cannot be resolved (no language file, or no manager yet); empty:
  // an unresolved key reads as the manager's missing text.
  std::string fallback;
  int number = 0;
  platform::Ref<platform::Text> localizationText;

  void OnFirstActive() override;
  // The value for `key` with "{NUMBER}" replaced by `number`, now.
  void SetText();
  // `key` = theKey, and its value as it stands.
  void SetTextWithKey(const std::string& theKey);
  std::string GetNotificationText() const;
  // Fills the widget as at its first showing ("{NUMBER}", else "{TITLE}"); after a language change.
  void Refill();
  // `number` = n and the text filled with it.
  void SetNumber(int n);

  // The text for a key in the loaded language; empty for a key not loaded.
  static std::string Lookup(const std::string& key);

 private:
  platform::Routine FillAtEndOfFrame();
  std::string Value() const;
};

// Puts a LocalizedText with `key` on the text's object (or reuses the one there) and fills the
// text now, so it reads right from the first frame; returns the text.
platform::Text& Localize(platform::Text& text, const std::string& key);
// The same with words of its own for where `key` cannot be resolved (LocalizedText::fallback).
platform::Text& LocalizeOr(platform::Text& text, const std::string& key, const std::string& fallback);
// The same with a number for "{NUMBER}".
platform::Text& Localize(platform::Text& text, const std::string& key, int number);

// Every occurrence of `placeholder` in `text` replaced by `value`; false when there was none.
bool ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value);

}  // namespace game
