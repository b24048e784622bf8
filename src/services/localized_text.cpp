#include "services/localized_text.h"

#include "platform/core/object.h"
#include "services/localization_manager.h"

namespace game {

bool ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  bool found = false;
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
    found = true;
  }
  return found;
}

std::string LocalizedText::Lookup(const std::string& theKey) { return Localized(theKey); }

void LocalizedText::OnFirstActive() { StartRoutine(FillAtEndOfFrame()); }

platform::Routine LocalizedText::FillAtEndOfFrame() {
  co_await platform::EndOfFrame();
  Refill();
}

void LocalizedText::Refill() {
  localizationText = GetComponent<platform::Text>();
  auto* widget = localizationText.get();
  // Before the scene's manager exists (the scene is still being built) the first showing fills it.
  if (!widget || key.empty() || !LocalizationManager::localizationManager) return;
  std::string value = Localized(key);
  if (!ReplaceAll(value, "{NUMBER}", std::to_string(number))) ReplaceAll(value, "{TITLE}", "Quintaro");
  widget->text = std::move(value);
}

void LocalizedText::SetNumber(int n) {
  number = n;
  SetText();
}

platform::Text& Localize(platform::Text& text, const std::string& key) {
  auto* localized = text.GetComponent<LocalizedText>();
  if (!localized) localized = &text.object().AddComponent<LocalizedText>();
  localized->key = key;
  localized->Refill();
  return text;
}

platform::Text& Localize(platform::Text& text, const std::string& key, int number) {
  auto* localized = text.GetComponent<LocalizedText>();
  if (!localized) localized = &text.object().AddComponent<LocalizedText>();
  localized->key = key;
  localized->number = number;
  localized->Refill();
  return text;
}

void LocalizedText::SetText() {
  localizationText = GetComponent<platform::Text>();
  auto* widget = localizationText.get();
  if (!widget) return;
  std::string value = Localized(key);
  ReplaceAll(value, "{NUMBER}", std::to_string(number));
  widget->text = std::move(value);
}

void LocalizedText::SetTextWithKey(const std::string& theKey) {
  key = theKey;
  localizationText = GetComponent<platform::Text>();
  if (auto* widget = localizationText.get()) widget->text = Localized(key);
}

std::string LocalizedText::GetNotificationText() const {
  std::string value = Localized(key);
  ReplaceAll(value, ":basketball:", "");
  return value;
}

}  // namespace game
