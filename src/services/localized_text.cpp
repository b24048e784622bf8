#include "services/localized_text.h"

#include "platform/core/object.h"
#include "services/localization_manager.h"

namespace game {

bool ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  bool found = false;
  // The search resumes behind the inserted value, so a value containing the placeholder is not
  // replaced again: "a" by "aa" turns "ba" into "baa" and goes on at 3. The placeholder must not
  // be empty, as find would match it without end.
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

std::string LocalizedText::Value() const {
  const LocalizationManager* manager = LocalizationManager::localizationManager;
  if (!fallback.empty() && (!manager || !manager->HasKey(key))) return fallback;
  return Localized(key);
}

void LocalizedText::Refill() {
  localizationText = GetComponent<platform::Text>();
  auto* widget = localizationText.get();
  if (!widget || key.empty()) return;
  // Before the scene's manager exists (the scene is still being built) the first showing fills it.
  if (!LocalizationManager::localizationManager && fallback.empty()) return;
  std::string value = Value();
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
  if (localized->key != key) localized->fallback.clear();  // it was another key's
  localized->key = key;
  localized->Refill();
  return text;
}

platform::Text& LocalizeOr(platform::Text& text, const std::string& key, const std::string& fallback) {
  auto* localized = text.GetComponent<LocalizedText>();
  if (!localized) localized = &text.object().AddComponent<LocalizedText>();
  localized->key = key;
  localized->fallback = fallback;
  localized->Refill();
  return text;
}

platform::Text& Localize(platform::Text& text, const std::string& key, int number) {
  auto* localized = text.GetComponent<LocalizedText>();
  if (!localized) localized = &text.object().AddComponent<LocalizedText>();
  if (localized->key != key) localized->fallback.clear();
  localized->key = key;
  localized->number = number;
  localized->Refill();
  return text;
}

void LocalizedText::SetText() {
  localizationText = GetComponent<platform::Text>();
  auto* widget = localizationText.get();
  if (!widget) return;
  std::string value = Value();
  ReplaceAll(value, "{NUMBER}", std::to_string(number));
  widget->text = std::move(value);
}

void LocalizedText::SetTextWithKey(const std::string& theKey) {
  if (key != theKey) fallback.clear();
  key = theKey;
  localizationText = GetComponent<platform::Text>();
  if (auto* widget = localizationText.get()) widget->text = Value();
}

std::string LocalizedText::GetNotificationText() const {
  std::string value = Localized(key);
  ReplaceAll(value, ":basketball:", "");
  return value;
}

}  // namespace game
