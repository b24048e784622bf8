// GameManager: the save file. The whole record is rewritten at fixed moments and read back
// once at every scene load.

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
#include "platform/app/app_focus.h"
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

// The save is written off the frame, by one thread of its own: the frame hands it the record and
// goes on. One write is in flight at a time and a newer record replaces one still waiting, so
// the latest state wins; each write is the same atomic rename with its digest as before. Until a
// record is known to be on disk (waiting, being written, or failed) it is kept here: it outlives
// the scene reload, so the next level starts from it instead of the older file, and a failed one
// is written again at the next chance.
struct UnsavedRecord {
  std::filesystem::path path;
  GameData record;
};

class SaveWriter {
 public:
  static SaveWriter& Get() {
    static SaveWriter writer;
    return writer;
  }

  void Submit(const std::filesystem::path& path, const GameData& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    latest_ = UnsavedRecord{path, record};
    waiting_ = ++submitted_;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
  }

  // The newest record not yet known to be on disk.
  std::optional<UnsavedRecord> Latest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return latest_;
  }
  // Nothing is waiting or being written: the last write's result is the final word.
  bool Idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ == 0 && !writing_;
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return waiting_ == 0 && !writing_; });
  }
  // Forgets what is not on disk (the save was deleted, or the data folder changed); a write in
  // flight finishes first.
  void Forget() {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = 0;
    done_.wait(lock, [this] { return !writing_; });
    latest_.reset();
    failed_ = false;
  }

  struct State {
    bool failed = false, storageFull = false;
    uint64_t results = 0;  // how many writes have finished
    bool recovered = false;  // a write landed after failed ones (taken once)
  };
  uint64_t results() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
  }
  State Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    State s{failed_, storageFull_, results_, recovered_};
    recovered_ = false;
    return s;
  }

  ~SaveWriter() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Whatever the game handed over is written before the process goes.
      done_.wait(lock, [this] { return waiting_ == 0 && !writing_; });
      stop_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || waiting_ != 0; });
      if (stop_) return;
      const uint64_t number = waiting_;
      const UnsavedRecord job = *latest_;
      waiting_ = 0;
      writing_ = true;
      lock.unlock();
      const platform::WriteResult result = SaveRecord(job.path, job.record);
      lock.lock();
      writing_ = false;
      ++results_;
      if (result) {
        recovered_ = recovered_ || failed_;
        failed_ = false;
        if (number == submitted_) latest_.reset();  // nothing newer came meanwhile
      } else {
        failed_ = true;
        storageFull_ = result.errorNumber == ENOSPC || result.errorNumber == EDQUOT;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::thread thread_;
  std::optional<UnsavedRecord> latest_;
  uint64_t submitted_ = 0;
  uint64_t waiting_ = 0;  // the number of the record waiting to be written, 0 when none
  bool writing_ = false;
  bool failed_ = false, storageFull_ = false, recovered_ = false;
  uint64_t results_ = 0;
  bool stop_ = false;
};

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
    d.savedCoinAmount = levelCompleted ? levels->Coins() : levels->Coins() - levels->coinsAmountCollectedInLevel;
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

void GameManager::Save(bool levelCompleted) { SaveWriter::Get().Submit(GameSavePath(), MakeRecord(levelCompleted)); }

bool GameManager::SaveIsPending() { return SaveWriter::Get().Latest().has_value(); }

bool GameManager::FlushSave() {
  SaveWriter::Get().Wait();
  if (gameManager) gameManager->ShowSaveNotice();
  return !SaveWriter::Get().Latest().has_value();
}

void GameManager::FollowSaveResults() {
  // Going to the background may be the last moment the system gives us: the save lands first.
  const bool focused = platform::AppFocused();
  if (!focused && hadFocus_) FlushSave();
  hadFocus_ = focused;
  if (SaveWriter::Get().results() != shownSaveResults_) ShowSaveNotice();
}

void GameManager::ShowSaveNotice() {
  const SaveWriter::State state = SaveWriter::Get().Take();
  shownSaveResults_ = state.results;
  if (state.recovered) platform::Log::Info("save: progress written again after a failed save");
  SetActive(saveFailedNotice, state.failed);
  if (!state.failed) return;
  if (auto* notice = saveFailedNotice.get())
    if (auto* text = notice->GetComponent<platform::Text>())
      Localize(*text, state.storageFull ? kStorageFullNoticeKey : kSaveFailedNoticeKey);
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
  SaveWriter& writer = SaveWriter::Get();
  std::optional<UnsavedRecord> unsaved = writer.Latest();
  if (unsaved && unsaved->path != path) {  // another data folder
    writer.Forget();
    unsaved.reset();
  }
  LoadOutcome<GameData> outcome;
  if (unsaved) {
    // Newer than the file, or about to be it: play on from it without waiting for the disk,
    // and write it again if its last try failed.
    outcome.status = LoadStatus::Loaded;
    outcome.record = unsaved->record;
    if (writer.Idle()) writer.Submit(path, outcome.record);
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
    levels->RestoreCoins(d.savedCoinAmount);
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
    ui->characterPercentShown.Set(std::to_string(ui->skinPercentateUnlockFill) + "%");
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
  if (!RecordExists(path) && !SaveWriter::Get().Latest()) return;
  SaveWriter::Get().Forget();
  if (!DeleteRecord(path)) return;
  platform::LoadScene(0);
}

}  // namespace game
