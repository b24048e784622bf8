#include "economy/daily_video_manager.h"

#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "player/player.h"
#include "services/developer_switches.h"
#include "services/game_flow.h"
#include "services/localized_text.h"
#include "services/screen_names.h"

namespace game {

const char* DailyVideoManager::PowerUpKey(int unlockedBefore) {
  static constexpr const char* kKeys[] = {"daily_fireball",  "daily_diggerball", "daily_blackhole", "daily_waterball",
                                          "daily_magnetball", "daily_flappyball", "daily_coinball"};
  return unlockedBefore >= 0 && unlockedBefore < 7 ? kKeys[unlockedBefore] : nullptr;
}

void DailyVideoManager::CheckDailyReward() {
  timeR = std::make_unique<platform::DailyRewardTimer>(kTimerName, kTimerCycle);
  auto* gm = GameFlow::current;
  const int unlocked = gm ? gm->powerUpsUnlocked : 0;
  // A firing written with the count it was to bring, the save of which a kill cut short: the
  // gift is granted now. If the save did land, it is not granted twice.
  if (const int owed = timeR->pending(); owed > 0) {
    if (unlocked < owed && unlocked <= 6) {
      platform::Log::Info("daily gift: granting the gift of a firing whose save did not land");
      StartRoutine(ActivateDailyGift(unlocked));
    } else {
      timeR->ClearPending();
    }
  }
  // Only the firing matters: the gift is always the next power-up, whatever day the timer counts.
  // The firing is written with the count the gift brings, so the gift and its firing are stored
  // as one: a kill before the gift's save leaves a firing the next start grants.
  timeR->AddCallback([this](int /*day*/) {
    auto* manager = GameFlow::current;
    const int before = manager ? manager->powerUpsUnlocked : 0;
    if (manager && before <= 6 && !(DeveloperSwitches::current && DeveloperSwitches::current->cheatsEnabled)) timeR->MarkPending(before + 1);
    StartRoutine(ActivateDailyGift(before));
  });
  timeR->Check();
}

platform::Routine DailyVideoManager::ActivateDailyGift(int day) {
  co_await platform::Wait(0.1f);
  auto* gm = GameFlow::current;
  CHECK_OR_CO_RETURN(gm, "the flow controller");
  if (day > 6 || (DeveloperSwitches::current && DeveloperSwitches::current->cheatsEnabled)) co_return;
  // A second routine from the same scene start (the gift level's and the timer's) brings
  // nothing more: one power-up per start.
  if (grantedThisScene_ > 0) co_return;
  isDailyReward = true;
  if (const char* key = PowerUpKey(day); key && powerUpText) {
    if (auto* localized = powerUpText->object().GetComponent<LocalizedText>())
      localized->SetTextWithKey(key);
    else
      powerUpText->text = LocalizedText::Lookup(key);
  }
  gm->powerUpsUnlocked += 1;
  grantedThisScene_ = gm->powerUpsUnlocked;
  screens::Show(screens::kDailyPowerUp);
  SetVideo(gm->powerUpsUnlocked);
  MarkDays(gm->powerUpsUnlocked);
  gm->Save(false);
  // The firing is settled only once the gift is on disk.
  if (timeR && timeR->pending() > 0 && gm->WaitForSave()) timeR->ClearPending();
}

void DailyVideoManager::MarkDays(int unlocked) {
  auto* days = daysGroup.get();
  if (!days) return;
  const int count = static_cast<int>(days->childCount());
  // Marks from the first day each time, so gifts from earlier runs show as well.
  for (int i = 0; i < unlocked && i < count; ++i) {
    platform::Object* marker = days->child(static_cast<std::size_t>(i));
    if (marker->childCount() < 2) continue;
    marker->child(0)->SetActive(false);
    marker->child(1)->SetActive(true);
  }
  if (currentDaySelect && unlocked >= 1 && unlocked <= count)
    currentDaySelect->transform().SetPosition(days->child(static_cast<std::size_t>(unlocked - 1))->transform().position());
}

void DailyVideoManager::PowerUpCloseReward() {
  auto* player = Player::player;
  if (powerUpBurst && player) platform::Instantiate(*powerUpBurst, player->transform().position());
  if (player) Player::PlaySound(&Player::sfx_UI_Reward, 1.0f);
  if (player) player->UnlockPowerups();
}

void DailyVideoManager::SetVideo(int unlockNumber) {
  if (!videoPlayer) return;
  // Numbers start at 1 here; one without a clip leaves the player as it was.
  if (unlockNumber < 1 || unlockNumber > static_cast<int>(videos.size())) {
    platform::Log::Warn("daily gift: no clip for power-up " + std::to_string(unlockNumber));
    return;
  }
  videoPlayer->SetClip(videos[static_cast<std::size_t>(unlockNumber - 1)]);
  videoPlayer->Play();
}

void DailyVideoManager::StopVideo() {
  if (videoPlayer) videoPlayer->Stop();
}

}  // namespace game
