#include "ui/ui_manager.h"

#include "platform/tween/tween.h"
#include "platform/ui/kit.h"
#include "services/developer_switches.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "services/screen_names.h"

namespace game {

namespace {
bool InterfaceVisible() { return DeveloperSwitches::current == nullptr || DeveloperSwitches::current->uiVisible; }

void SetText(const UI_Manager::TextRef& ref, std::string value) {
  if (auto* t = ref.get()) t->text = std::move(value);
}

// A text whose value holds the number ("Best: {NUMBER}"); the number alone when it has no key.
void SetNumberText(const UI_Manager::TextRef& ref, int amount) {
  auto* t = ref.get();
  if (!t) return;
  if (auto* localized = t->GetComponent<LocalizedText>()) {
    localized->SetNumber(amount);
  } else {
    t->text = std::to_string(amount);
  }
}

// Returns the tween so that each caller can still add its own settings, such as real time or
// relative motion.
platform::Tween Punch(Text& text, float amount, float duration) {
  return platform::Tweens::PunchScale(text.transform(), platform::Vec3(amount), duration, 10, 1).SetEase(platform::Ease::InOutSine);
}
}  // namespace

void UI_Manager::ToggleMainMenu(bool on) {
  on ? screens::Show(screens::kMainMenu) : screens::Close(screens::kMainMenu);
}

void UI_Manager::UpdateHighScoreText(int amount) { SetNumberText(highScoreText, amount); }
void UI_Manager::UpdateScoreText(int amount) { SetText(scoreText, std::to_string(amount)); }
void UI_Manager::UpdatePreviousScoreText(int amount) { SetNumberText(previousScoreText, amount); }

void UI_Manager::ShowAwesomeText(platform::Vec3 pos) {
  auto* text = awesomeText.get();
  if (!InterfaceVisible() || !text) return;
  // The fade below ends at alpha 0, so a repeated pop-up would stay invisible without this.
  text->color.a = 1;
  if (auto* compliment = text->GetComponent<LocalizedTextCompliment>()) compliment->SetText();
  // A world position: the text stands over that point as the camera sees it.
  const platform::Vec3 at = pos + platform::Vec3(1, 4, -1.5f);
  if (auto* anchor = text->GetComponent<platform::ui::WorldAnchor>()) {
    anchor->worldPosition = at;
    anchor->Apply();
  } else {
    text->transform().SetPosition(at);
  }
  Punch(*text, 0.005f, 0.35f).SetRelative();
  // Both callbacks test this reference on each call, because the text may be gone before the fade
  // ends.
  platform::Ref<Text> fading = text;
  // The fade starts at 0.7 s, after the 0.35 s punch, and ends at 1 s, when the routine switches
  // the text off.
  platform::Tweens::Fade(
      *text, [fading] { return fading ? fading->color : platform::Vec4(0.0f); },
      [fading](platform::Vec4 c) {
        if (fading) fading->color = c;
      },
      0, 0.3f)
      .SetDelay(0.7f);
  StartRoutine(TempPlusScoreActive(awesomeText, 1));
}

void UI_Manager::ShowPerfectSwish() {
  auto* text = perfectSwish.get();
  if (!InterfaceVisible() || !text) return;
  // Runs while the game is paused, so it moves in real time.
  Punch(*text, 0.3f, 0.7f).SetUpdateRealtime();
  StartRoutine(TempPlusScoreActive(perfectSwish, 2));
}

void UI_Manager::AnimatePlusScore(int amount) {
  auto* text = plusScoreText.get();
  if (!text) return;
  Punch(*text, 1, 0.7f);
  text->text = "+" + std::to_string(amount);
  StartRoutine(TempPlusScoreActive(plusScoreText, 0.3f));
}

// Overlapping pop-ups of one text each switch it off when their own time is up.
platform::Routine UI_Manager::TempPlusScoreActive(TextRef textToSwap, float time) {
  if (auto* t = textToSwap.get()) t->SetEnabled(true);
  co_await platform::Wait(time);
  // Looked up again, since the text may have been destroyed during the wait.
  if (auto* t = textToSwap.get()) t->SetEnabled(false);
}

}  // namespace game
