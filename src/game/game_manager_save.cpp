// GameManager: the save file. The whole record is rewritten at fixed moments and read back
// once at every scene load.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "economy/shop.h"
#include "game/game_manager.h"
#include "game/game_timer.h"
#include "game/nrbf/game_data.h"
#include "game/nrbf/save_file.h"
#include "game/scoring_system.h"
#include "game/settings_manager.h"
#include "level/color_manager.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/graphic.h"
#include "platform/sdk/analytics.h"
#include "services/ga_manager.h"
#include "services/localized_text.h"
#include "ui/chest_screen.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
constexpr const char* kLevel1Ads = "Level1_Ads";
constexpr const char* kLevel3Ads = "Level3_Ads";

// A record whose save failed. It outlives the scene reload, so the next level starts from it
// instead of the older file, and it is written again at the next chance.
struct UnsavedRecord {
  std::filesystem::path path;
  GameData record;
  bool storageFull = false;
};
std::optional<UnsavedRecord>& Unsaved() {
  static std::optional<UnsavedRecord> unsaved;
  return unsaved;
}

// Saves, or keeps the record in memory when the save fails; true when it landed.
bool SaveOrKeep(const std::filesystem::path& path, const GameData& record) {
  auto result = SaveRecord(path, record);
  if (result) {
    if (Unsaved()) platform::Log::Info("save: progress written again after a failed save");
    Unsaved().reset();
    return true;
  }
  const bool full = result.errorNumber == ENOSPC || result.errorNumber == EDQUOT;
  Unsaved() = UnsavedRecord{path, record, full};
  return false;
}

}  // namespace

GameData GameManager::MakeRecord(bool levelCompleted) const {
  GameData d;  // a new record: sound on, everything else zero
  auto* levels = LevelManager::levelManager;
  auto* colors = ColorManager::colorManager;
  auto* scoring = ScoringSystem::scoringSystem;
  auto* settings = SettingsManager::settingsManager;
  auto* shop = Shop::shop;
  auto* ui = UI_Manager::uiManager;

  if (levels) {
    // Coins picked up in an unfinished level are kept only once the level is won.
    d.savedCoinAmount = levelCompleted ? levels->coinAmount : levels->coinAmount - levels->coinsAmountCollectedInLevel;
    d.savedUILevel = levels->uiLevel;
    d.savedCurrentLevel = levels->currentLevel;
    d.savedActualCurrentLevel = levels->actualCurrentLevel;
    d.savedKeysAmount = levels->keyAmount;
  }
  d.isCompleted = levelCompleted;
  if (settings) {
    d.SavedIsHapticOn = settings->isHapticOn;
    d.savedIsSoundOn = settings->isSoundOn;
  }
  if (colors) {
    d.savedColorNumber = colors->colorNumber;
    d.savedAreaColorNumber = colors->areaColorNumber;
  }
  if (scoring) {
    d.savedPreviousScore = scoring->score;
    d.savedHighScore = scoring->highScore;
    d.savedLevelScore = scoring->score;
  }
  d.savedRunsPlayed = runsPlayed;
  d.savedHasRated = hasRated;
  d.savedAbGroupAdsName = rewardAdName;
  if (ui) d.savedSkinPercentageUnlock = ui->skinPercentateUnlockFill;
  if (shop) {
    d.savedUnlockedBalls = shop->unlockedBalls;
    d.savedUnlockedCharacters = shop->unlockedCharacters;
    d.savedCurrentCharacterUnlockedAmount = shop->charactersUnlockedAmount;
    d.savedCurrentSelectedBallNumber = shop->currentBallSelectedNumber;
  }
  d.timesSaved = 1;
  if (GA_Manager::gA_Manager) d.rewardedVideosWatched = GA_Manager::gA_Manager->rewardedVideosWatched;
  d.savedPowerUpsUnlocked = powerUpsUnlocked;
  d.savedHasPowerUp = hasPowerUp;
  return d;
}

void GameManager::Save(bool levelCompleted) {
  SaveOrKeep(GameSavePath(), MakeRecord(levelCompleted));
  ShowSaveNotice();
}

bool GameManager::SaveIsPending() { return Unsaved().has_value(); }

bool GameManager::FlushSave() { return !Unsaved().has_value(); }

void GameManager::ShowSaveNotice() {
  const auto& unsaved = Unsaved();
  SetActive(saveFailedNotice, unsaved.has_value());
  if (!unsaved) return;
  if (auto* notice = saveFailedNotice.get())
    if (auto* text = notice->GetComponent<platform::Text>())
      Localize(*text, unsaved->storageFull ? kStorageFullNoticeKey : kSaveFailedNoticeKey);
}

void GameManager::DrawAdGroup() {
  const auto* ga = GA_Manager::gA_Manager;
  const int index = platform::Random::Range(0, 2);
  if (ga && index < static_cast<int>(ga->abLevelInterstitialNames.size()))
    rewardAdName = ga->abLevelInterstitialNames[static_cast<std::size_t>(index)];
  else
    platform::Log::Warn("ad groups: no name at index " + std::to_string(index));
}

void GameManager::ApplyAdGroup() {
  const auto* ga = GA_Manager::gA_Manager;
  auto dimension = [ga](std::size_t i) {
    if (ga && i < ga->abLevelInterstitialNames.size()) platform::Analytics::SetCustomDimension01(ga->abLevelInterstitialNames[i]);
  };
  if (rewardAdName == kLevel1Ads) {
    minLevelPlayedBeforeAd = 0;
    dimension(0);
  } else if (rewardAdName == kLevel3Ads) {
    minLevelPlayedBeforeAd = 2;
    dimension(1);
  }
}

void GameManager::Load() {
  // Progress that could not be saved is newer than the file: play on from it and try the save
  // again now. An unreadable file is moved aside by LoadRecord and the game starts as on a
  // first run.
  const auto path = GameSavePath();
  if (Unsaved() && Unsaved()->path != path) Unsaved().reset();  // another data folder
  LoadOutcome<GameData> outcome;
  if (Unsaved()) {
    outcome.status = LoadStatus::Loaded;
    outcome.record = Unsaved()->record;
    SaveOrKeep(path, outcome.record);
  } else {
    outcome = LoadRecord<GameData>(path);
  }
  ShowSaveNotice();
  if (outcome.status != LoadStatus::Loaded) {
    DrawAdGroup();
    ApplyAdGroup();
    return;
  }
  const GameData& d = outcome.record;
  auto* levels = LevelManager::levelManager;
  auto* colors = ColorManager::colorManager;
  auto* scoring = ScoringSystem::scoringSystem;
  auto* settings = SettingsManager::settingsManager;
  auto* shop = Shop::shop;
  auto* ui = UI_Manager::uiManager;

  if (scoring) scoring->score = d.savedLevelScore;
  if (levels) {
    levels->currentLevel = d.savedCurrentLevel == 0 ? 1 : d.savedCurrentLevel;
    levels->actualCurrentLevel = d.savedActualCurrentLevel;
    // The stage index must name a stage level, or no level would be built.
    const int stages = static_cast<int>(levels->stageLevels.size());
    if (stages > 0 && levels->actualCurrentLevel >= stages) {
      platform::Log::Warn("save: stage level " + std::to_string(levels->actualCurrentLevel) + " does not exist; using " +
                          std::to_string(levels->actualCurrentLevel % stages));
      levels->actualCurrentLevel %= stages;
    }
    levels->keyAmount = d.savedKeysAmount;
  }
  if (GA_Manager::gA_Manager) GA_Manager::gA_Manager->rewardedVideosWatched = d.rewardedVideosWatched;
  if (ChestScreen::chestScreen) SetActive(ChestScreen::chestScreen->noThanksButton, true);
  // A full set of keys is spent only on the chest screen at a level end; a restored one goes.
  if (levels && levels->keyAmount == 3) levels->keyAmount = 0;
  if (settings) settings->isSoundOn = d.timesSaved == 0 ? true : d.savedIsSoundOn;

  rewardAdName = d.savedAbGroupAdsName.value_or("");
  if (rewardAdName != kLevel1Ads && rewardAdName != kLevel3Ads) DrawAdGroup();
  ApplyAdGroup();

  powerUpsUnlocked = d.savedPowerUpsUnlocked;
  hasPowerUp = d.savedHasPowerUp;
  if (!hasPowerUp && powerUpsUnlocked >= 1) SetActive(powerUpButton, true);

  if (levels) {
    levels->coinAmount = d.savedCoinAmount;
    levels->uiLevel = d.savedUILevel;
  }
  if (colors) {
    colors->colorNumber = d.savedColorNumber;
    colors->areaColorNumber = d.savedAreaColorNumber;
  }
  hasRated = d.savedHasRated;

  if (shop && d.savedUnlockedBalls && !d.savedUnlockedBalls->values.empty()) {
    shop->unlockedBalls = *d.savedUnlockedBalls;
    shop->unlockedCharacters = d.savedUnlockedCharacters.value_or(BoolList{});
    // The selection must name a ball item; a file that does not keeps ball 0.
    const int selected = d.savedCurrentSelectedBallNumber;
    if (selected >= 0 && static_cast<std::size_t>(selected) < shop->ballItems.size()) {
      shop->currentBallSelectedNumber = selected;
      shop->currentBallSelected = shop->ballItems[static_cast<std::size_t>(selected)];
      shop->PlaceOutline(shop->currentBallSelected.get());
    } else {
      platform::Log::Warn("save: selected ball " + std::to_string(selected) + " is not a ball item; keeping ball 0");
    }
    const auto& balls = shop->unlockedBalls.values;
    const auto& characters = shop->unlockedCharacters.values;
    // Rebuilt from the flags, so the count always says how many balls are unlocked.
    shop->ballsUnlockedAmount = 0;
    for (std::size_t i = 0; i < balls.size(); ++i) {
      if (balls[i]) {
        shop->UnlockBallItem(static_cast<int>(i));
        shop->ballsUnlockedAmount += 1;
      }
      if (i < characters.size() && characters[i]) shop->UnlockCharacterItem(static_cast<int>(i));
    }
    shop->ShowBallsUnlockedAmount();
    shop->SetCost();
    shop->ShowNotifications();
    shop->charactersUnlockedAmount =
        d.savedCurrentCharacterUnlockedAmount == 0 ? 2 : d.savedCurrentCharacterUnlockedAmount;
  }

  if (ui) {
    ui->SetCharacterNumber();
    ui->skinPercentateUnlockFill = d.savedSkinPercentageUnlock >= 100 ? 0 : d.savedSkinPercentageUnlock;
    const std::string percent = std::to_string(ui->skinPercentateUnlockFill) + "%";
    if (auto* t = ui->percentageText.get()) t->text = percent;
    if (auto* t = ui->percentageTextLose.get()) t->text = percent;
    ui->SetCharacterFills(static_cast<float>(ui->skinPercentateUnlockFill) / 100.0f);
  }
  runsPlayed = d.savedRunsPlayed;
  if (settings) settings->isHapticOn = d.SavedIsHapticOn;

  // The score carries into the next level only after a level won in this launch.
  if (scoring) {
    const float sinceLaunch = GameTimer::gameTimer ? GameTimer::gameTimer->gameTime : 0.0f;
    if (sinceLaunch <= 0.2f) {
      scoring->score = 0;
    } else if (!d.isCompleted) {
      if (ui) ui->UpdatePreviousScoreText(d.savedLevelScore);
      scoring->score = 0;
    }
    scoring->highScore = d.savedHighScore;
  }
  if (ui) {
    if (scoring) {
      ui->UpdateScoreText(scoring->score);
      // A run carried on from the last level may already beat the best: the menu never shows
      // a best below the score beside it.
      ui->UpdateHighScoreText(std::max(scoring->highScore, scoring->score));
    }
    ui->ToggleMainMenu(true);
  }
}

void GameManager::Delete() {
  // The previous copy goes too, or the next load would bring the progress back.
  const auto path = GameSavePath();
  if (!RecordExists(path) && !Unsaved()) return;
  Unsaved().reset();
  if (!DeleteRecord(path)) return;
  platform::LoadScene(0);
}

}  // namespace game
