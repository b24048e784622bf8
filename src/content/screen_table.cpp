#include "content/screen_table.h"

#include <cmath>
#include <source_location>
#include <tuple>
#include <type_traits>

#include "content/actions.h"
#include "content/cheat_menu_screen.h"
#include "content/comfort_screen.h"
#include "content/cross_promo_tile.h"
#include "content/daily_power_up_screen.h"
#include "content/end_screens.h"
#include "content/hud.h"
#include "content/language_screen.h"
#include "content/model_pictures.h"
#include "content/no_world_screen.h"
#include "content/pause_screen.h"
#include "content/scene_screens.h"
#include "content/shop_screen.h"
#include "economy/daily_video_manager.h"
#include "economy/rewarded_video_button.h"
#include "economy/rewarded_video_script.h"
#include "game/cheats.h"
#include "game/settings_manager.h"
#include "level/level_manager.h"
#include "services/language.h"
#include "platform/core/check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/localized_text.h"
#include "services/ios_haptic_controller.h"
#include "services/localized_text_compliment.h"
#include "services/game_flow.h"
#include "services/screen_names.h"
#include "ui/back_button.h"
#include "ui/chest_screen.h"
#include "ui/confetti_burst.h"
#include "ui/continue_screen.h"
#include "ui/gift.h"
#include "ui/ui_manager.h"

namespace game {

namespace {
namespace ui = platform::ui;

// A part of the scene as it stands when a name is used, not when the table is made: one table
// serves a whole scene load, and most parts are made after it.
template <class T>
class Later {
 public:
  explicit Later(T* const& slot) : slot_(&slot) {}
  T* get() const { return *slot_; }
  T* operator->() const { return *slot_; }
  T& operator*() const { return **slot_; }
  operator T*() const { return *slot_; }

 private:
  T* const* slot_;
};

// A value a part shows, found once the part is there.
template <class T, class V>
ui::ValueSource<V> Shown(Later<T> part, ui::Observed<V> T::*value) {
  return [part, value]() -> const ui::Observed<V>* { return part ? &(part.get()->*value) : nullptr; };
}

// The object itself, or its component C.
template <class C>
C* PartOf(platform::Object& o) {
  if constexpr (std::is_same_v<C, platform::Object>) {
    return &o;
  } else {
    return o.GetComponent<C>();
  }
}

// A field of a part, filled with the built object (or its component); a part not given is said.
template <class T, class C>
std::function<void(platform::Object&)> Fills(Later<T> part, platform::Ref<C> T::*field, const char* what,
                                             std::source_location made = std::source_location::current()) {
  return [part, field, what, made](platform::Object& o) {
    if (part) {
      part.get()->*field = PartOf<C>(o);
      return;
    }
    platform::Missing(std::string(what) + ", for a screen field bound here", made.file_name(), made.function_name(), made.line());
  };
}

// A list of a part, added to in the order the nodes are built.
template <class T, class C>
std::function<void(platform::Object&)> Appends(Later<T> part, std::vector<platform::Ref<C>> T::*field, const char* what,
                                               std::source_location made = std::source_location::current()) {
  return [part, field, what, made](platform::Object& o) {
    if (part) {
      (part.get()->*field).push_back(PartOf<C>(o));
      return;
    }
    platform::Missing(std::string(what) + ", for a screen list bound here", made.file_name(), made.function_name(), made.line());
  };
}

template <class T>
std::function<void()> On(T* const* singleton, void (T::*op)(), const char* what,
                         std::source_location made = std::source_location::current()) {
  return Calls(singleton, op, what, made);
}

// ---- the end of a level, the offers in play and the rate screen

// A field of the interface manager: an object, a component of it, or one more of a list.
template <class T>
void Put(platform::Object& o, platform::Ref<T>& into) {
  if constexpr (std::is_same_v<T, platform::Object>) {
    into = &o;
  } else {
    into = o.GetComponent<T>();
  }
}
template <class T>
void Put(platform::Object& o, std::vector<platform::Ref<T>>& into) {
  platform::Ref<T> one;
  Put(o, one);
  into.push_back(one);
}

// The screen a node is on: the object of its modal layer.
platform::Object& ScreenOf(platform::Object& node) {
  auto* layer = node.GetComponentInParent<ui::ModalLayer>();
  return layer ? layer->object() : node;
}
// A screen's controller sits on the screen's object; what is in it binds to it as it is built.
template <class C>
C& ControllerOf(platform::Object& node) {
  platform::Object& screen = ScreenOf(node);
  C* c = screen.GetComponent<C>();
  return c ? *c : screen.AddComponent<C>();
}
// Back on the node's screen presses this button, once it can be tapped.
void BackPresses(platform::Object& button) {
  if (auto* b = button.GetComponent<platform::Button>()) AddBackTarget(ScreenOf(button), *b);
}

// The offers keep no state of their own: each press asks through one made for it.
template <class... A>
std::function<void()> Offer(void (RewardedVideoButton::*op)(A...), std::decay_t<A>... args) {
  return [op, args...] {
    RewardedVideoButton offers;
    (offers.*op)(args...);
  };
}

void EndScreenNames(ui::ScreenBindings& t, Later<UI_Manager> hud) {
  // `then` runs once the field is filled (a look added, the screen's Back).
  auto into = [hud]<class M>(M UI_Manager::*field, std::function<void(platform::Object&, UI_Manager&)> then = nullptr) {
    return [hud, field, then](platform::Object& o) {
      CHECK_OR_RETURN(hud, "the interface manager, for an end screen's field");
      Put(o, hud.get()->*field);
      if (then) then(o, *hud);
    };
  };
  auto back = [](platform::Object& o, UI_Manager&) { BackPresses(o); };

  t.texts["end.coinsWon"] = Shown(hud, &UI_Manager::coinsWonShown);
  t.texts["end.doubleCoins"] = Shown(hud, &UI_Manager::doubleCoinsShown);
  t.texts["end.characterPercent"] = Shown(hud, &UI_Manager::characterPercentShown);
  t.numbers["end.characterShare"] = Shown(hud, &UI_Manager::characterShare);
  t.actions["game.nextLevel"] = On(&GameManager::gameManager, &GameManager::NextLevelButton, "the game manager");
  // The end screens' retry starts the level over; the HUD's retry in play is "game.retry".
  t.actions["end.retry"] = On(&GameManager::gameManager, &GameManager::RetryButton, "the game manager");
  t.actions["game.doubleCoinsContinue"] =
      On(&GameManager::gameManager, &GameManager::RewardedVideoDoubleCoinsContinue, "the game manager");
  t.actions["end.backToWin"] = BackToWinScreen;
  t.fields["back.target"] = BackPresses;

  // The win card.
  t.fields["end.win"] = into(&UI_Manager::endScreenWin, [](platform::Object& o, UI_Manager& ui) {
    if (platform::Object* title = o.Find("EndScreenWinTitleText")) ui.areaCompleteText = title->GetComponent<platform::Text>();
  });
  t.fields["end.levelNumber"] = into(&UI_Manager::levelCompleted, [](platform::Object& o, UI_Manager&) { LevelNumberBuilt(o); });
  t.fields["end.medal"] = into(&UI_Manager::endScreenMedals);
  for (int i = 0; i < 3; ++i)
    t.fields["end.medalLimit" + std::to_string(i)] = into(&UI_Manager::endScreenMedalsAmount, [i](platform::Object& o, UI_Manager&) {
      LevelNumberBuilt(o, i, "end_medal_limit_one");
    });
  t.fields["end.objective"] = into(&UI_Manager::objectiveText);
  t.fields["end.praise"] =
      into(&UI_Manager::endScreenPerfectText, [](platform::Object& o, UI_Manager&) { o.AddComponent<LocalizedTextCompliment>(); });
  t.fields["end.coinsWonText"] = into(&UI_Manager::coinRewardText);
  t.fields["end.characterBar"] = into(&UI_Manager::skinUI_EndScreen);
  t.fields["end.characterPanel"] = into(&UI_Manager::characterUnlockWinPanel);
  t.fields["end.characterEmpty"] = into(&UI_Manager::newCharacterEmpties);
  t.fields["end.characterFill"] = into(&UI_Manager::newCharacterFills, [](platform::Object& o, UI_Manager&) {
    auto* fill = o.GetComponent<platform::Image>();
    fill->type = platform::Image::Type::Filled;
    fill->fillMethod = ui::FillMethod::Vertical;
    fill->fillAmount = 0;
  });
  t.fields["end.percentText"] = into(&UI_Manager::percentageText);
  t.fields["end.doubleCoinsButton"] = into(&UI_Manager::doubleCoinsRewardButton, [](platform::Object& o, UI_Manager& ui) { ui.rewardButton = &o; });
  t.fields["end.claimCharacterButton"] = into(&UI_Manager::claimSkinRewardButton);
  t.fields["end.nextLevelButton"] = into(&UI_Manager::nextLevelButton, back);
  t.actions["offer.doubleCoins"] = Offer(&RewardedVideoButton::OnRewardDoubleCoinsButtonPressed);
  t.actions["offer.character"] = Offer(&RewardedVideoButton::OnRewardSkinClaimedButtonPressed);

  // The lose card.
  t.fields["end.lose"] = into(&UI_Manager::endScreenLose);
  t.fields["end.loseHint"] = [](platform::Object& o) { LevelNumberBuilt(o, 0, "end_level_failed_hint_one"); };
  t.fields["end.loseCharacter"] = [hud](platform::Object& o) {
    CHECK_OR_RETURN(hud, "the interface manager, for the lose card's character");
    NextCharacterPictureBuilt(o, *hud, true);
  };
  t.fields["end.retryButton"] = into(&UI_Manager::endMenuResetButton, back);

  // The continue offer: its controller counts down on the screen's object.
  t.fields["continue.screen"] = into(&UI_Manager::continueScreen, [](platform::Object& o, UI_Manager& ui) {
    auto& screen = ControllerOf<ContinueScreen>(o);
    screen.shown = &ui.continueShown;
    screen.onLapse = On(&GameManager::gameManager, &GameManager::RetryButton, "the game manager");
    if (platform::Object* medals = ui.gameScreen ? ui.gameScreen->Find("MedalPanel") : nullptr) screen.coveredHud.push_back(medals);
  });
  t.counts["continue.seconds"] = [hud]() -> const ui::Observed<int>* { return hud ? &hud->continueShown.seconds : nullptr; };
  t.numbers["continue.ring"] = [hud]() -> const ui::Observed<float>* { return hud ? &hud->continueShown.ring : nullptr; };
  t.fields["continue.offer"] = [](platform::Object& o) { ControllerOf<ContinueScreen>(o).continueButton = &o; };
  t.fields["continue.restart"] = [](platform::Object& o) {
    auto& screen = ControllerOf<ContinueScreen>(o);
    screen.restartButton = o.GetComponent<platform::Button>();
    screen.tapToRestart = screen.restartButton ? screen.restartButton->label() : nullptr;
  };
  t.actions["offer.continue"] = Offer(&RewardedVideoButton::OnRewardContinueButtonPressed);

  // The key chests.
  t.fields["chest.screen"] = into(&UI_Manager::keyChestScreen, [](platform::Object& o, UI_Manager& ui) {
    auto& chest = ControllerOf<ChestScreen>(o);
    chest.prizesShown = &ui.chestPrizesShown;
    o.AddComponent<ModelPictureScreen>();  // the ball pictures drawn up to date
    chest.impulse = [](bool heavy) {
      if (auto* haptics = iOSHapticController::instance) heavy ? haptics->TriggerImpactHeavy() : haptics->TriggerImpactLight();
    };
    RewardedVideoScript::grantMoreKeys = [] {
      if (auto* screen = ChestScreen::chestScreen) screen->AddKeys();
    };
    RewardedVideoButton::onCharacterPairAdded = [] {
      if (auto* manager = UI_Manager::uiManager) manager->skinPercentateUnlockFill = 0;
    };
  });
  t.fields["chest.bestPrize"] = [](platform::Object& o) { ControllerOf<ChestScreen>(o).bestPrize = o.GetComponent<platform::Image>(); };
  t.fields["chest.bestPrizeMoney"] = [](platform::Object& o) { ControllerOf<ChestScreen>(o).bestPrizeMoney = &o; };
  t.fields["chest.key"] = [](platform::Object& o) { ControllerOf<ChestScreen>(o).availableKeys.push_back(&o); };
  for (int i = 0; i < ChestScreen::kChests; ++i) {
    t.fields["chest." + std::to_string(i)] = [i](platform::Object& o) {
      ChestBuilt(o, i);
      ControllerOf<ChestScreen>(o).chests.push_back(&o);
    };
    t.counts["chest.prize." + std::to_string(i)] = [hud, i]() -> const ui::Observed<int>* {
      return hud ? &hud->chestPrizesShown[static_cast<std::size_t>(i)] : nullptr;
    };
  }
  t.fields["chest.offers"] = [](platform::Object& o) { ControllerOf<ChestScreen>(o).chestButtons = &o; };
  t.fields["chest.noThanks"] = [](platform::Object& o) { ControllerOf<ChestScreen>(o).noThanksButton = &o; };
  t.actions["offer.moreKeys"] = [] {
    CHECK_OR_RETURN(ChestScreen::chestScreen, "the chest screen");
    Offer(&RewardedVideoButton::OnRewardMoreKeysPressed, ChestScreen::chestScreen->RVsPressed)();
  };
  // Back leaves as the no-thanks does, once it is there to tap.
  t.actions["chest.back"] = [] {
    auto* chest = ChestScreen::chestScreen;
    CHECK_OR_RETURN(chest, "the chest screen");
    auto* way = chest->noThanksButton ? chest->noThanksButton->GetComponent<platform::Button>() : nullptr;
    if (way && way->interactable && way->isActiveAndEnabled()) way->onClick.Invoke();
  };

  // The gift, and its two results over it.
  t.fields["gift.screen"] = into(&UI_Manager::giftScreen);
  t.fields["gift.box"] = [hud](platform::Object& o) {
    CHECK_OR_RETURN(hud, "the interface manager, for the gift box");
    GiftBoxBuilt(o, *hud);
  };
  t.fields["gift.burst"] = into(&UI_Manager::giftBurst, [](platform::Object& o, UI_Manager&) { o.AddComponent<ConfettiBurst>().count = 70; });
  t.fields["gift.openButton"] = into(&UI_Manager::giftButton);
  t.fields["gift.noThanks"] = into(&UI_Manager::nextLevelButtonGift, back);
  t.actions["offer.gift"] = Offer(&RewardedVideoButton::OnRewardGiftButtonPressed);
  t.fields["gift.ballScreen"] = into(&UI_Manager::rewardGiftScreenBall, [](platform::Object& o, UI_Manager& ui) {
    CoversCardBuilt(o, ui.giftScreen.get());
    o.AddComponent<ModelPictureScreen>();  // the won ball's picture drawn up to date
    ControllerOf<Gift>(o).isBallGift = true;
  });
  t.fields["gift.ballImage"] = [](platform::Object& o) { ControllerOf<Gift>(o).ballImage = o.GetComponent<platform::Image>(); };
  t.fields["gift.ballNote"] = [](platform::Object& o) { ControllerOf<Gift>(o).noteText = o.GetComponent<platform::Text>(); };
  t.fields["gift.ballContinue"] = [](platform::Object& o) {
    if (auto* b = o.GetComponent<platform::Button>()) ControllerOf<Gift>(o).cancelText = b->label();
    BackPresses(o);
  };
  t.fields["gift.coinsScreen"] = into(&UI_Manager::rewardGiftScreenCoins, [](platform::Object& o, UI_Manager& ui) {
    CoversCardBuilt(o, ui.giftScreen.get());
    ControllerOf<Gift>(o);
  });
  t.fields["gift.coinAmount"] = [](platform::Object& o) { ControllerOf<Gift>(o).coinAmountText = o.GetComponent<platform::Text>(); };
  t.actions["gift.collectCoins"] = [] {
    auto* manager = UI_Manager::uiManager;
    auto* gift = manager && manager->rewardGiftScreenCoins ? manager->rewardGiftScreenCoins->GetComponent<Gift>() : nullptr;
    CHECK_OR_RETURN(gift, "the coin gift");
    gift->RewardedVideoGiftCoinsContinue();
    BackToWinScreen();
  };

  // What the videos paid, over the win card or the shop.
  t.fields["reward.doubleCoinsScreen"] = into(&UI_Manager::rewardScreenDoubleCoins, [](platform::Object& o, UI_Manager& ui) {
    CoversCardBuilt(o, ui.endScreenWin.get());
  });
  t.fields["reward.doubleCoinsText"] = into(&UI_Manager::rewardScreenText);
  t.fields["reward.characterScreen"] = into(&UI_Manager::rewardScreenCharacterUnlock, [](platform::Object& o, UI_Manager& ui) {
    CoversCardBuilt(o, ui.endScreenWin.get());
  });
  t.fields["reward.characterPicture"] = [hud](platform::Object& o) {
    CHECK_OR_RETURN(hud, "the interface manager, for the character won");
    NextCharacterPictureBuilt(o, *hud, false);
  };
  t.actions["reward.characterClaim"] = [] {
    CHECK_OR_RETURN(GameManager::gameManager, "the game manager");
    GameManager::gameManager->RewardedVideoSkinContinue();
    screens::Close(screens::kRewardCharacter);
  };
  t.fields["reward.extraCoinsScreen"] = into(&UI_Manager::rewardScreenExtraCoinShop);
  t.fields["reward.extraCoinsAmount"] = [](platform::Object& o) {
    if (auto* words = o.GetComponent<LocalizedText>()) words->number = kExtraCoinsReward;
  };
  t.actions["reward.extraCoinsClaim"] = [] {
    CHECK_OR_RETURN(GameManager::gameManager, "the game manager");
    GameManager::gameManager->RewardedVideoExtraCoinsContinue(kExtraCoinsReward);
  };

  // Offered in play after a failed run.
  t.fields["play.levelSkip"] = into(&UI_Manager::levelSkip);
  t.actions["offer.levelSkip"] = Offer(&RewardedVideoButton::OnRewardLevelSkipButtonPressed, std::string("levelskip_ingame"));
  t.actions["offer.powerUp"] = Offer(&RewardedVideoButton::OnRewardPowerupButtonPressed);

  // The rate screen: either answer is kept; Back answers "not now".
  t.fields["rate.screen"] = into(&UI_Manager::rateScreen);
  t.actions["rate.notNow"] = [] {
    RewardedVideoButton rate;
    rate.DenyGoToPlaystore();
    rate.CloseScreen(screens::kRate);
  };
  t.actions["rate.yes"] = [] {
    RewardedVideoButton rate;
    rate.GoToPlayStore();
    rate.CloseScreen(screens::kRate);
  };
}

}  // namespace

ui::ScreenBindings ScreenTable(const ScreenParts& parts) {
  ui::ScreenBindings t;
  t.words = [](platform::Text& text, const std::string& key, const std::string& fallback) { LocalizeOr(text, key, fallback); };

  t.fields["pause.screen"] = Fills(Later(parts.pause), &PauseScreen::screen, "the pause screen");
  t.actions["pause.resume"] = On(&PauseScreen::pauseScreen, &PauseScreen::Resume, "the pause screen");
  t.actions["pause.restart"] = On(&PauseScreen::pauseScreen, &PauseScreen::Restart, "the pause screen");
  t.actions["pause.settings"] = On(&PauseScreen::pauseScreen, &PauseScreen::OpenSettings, "the pause screen");
  t.actions["pause.home"] = On(&PauseScreen::pauseScreen, &PauseScreen::Home, "the pause screen");

  // The settings card. Its switch rows follow the state the settings manager publishes.
  t.actions["settings.sound"] = OnSettings(&SettingsManager::ToggleSoundButton);
  t.actions["settings.haptic"] = OnSettings(&SettingsManager::ToggleHapticButton);
  const Later settings(parts.settings);
  t.fields["settings.soundRow"] = [settings](platform::Object& row) {
    CHECK_OR_RETURN(settings, "the settings manager, for the sound row");
    SettingsSwitchRowBuilt(row, settings->soundShown, settings->soundToggleOn, settings->soundToggleOff, settings->soundIcon);
  };
  t.fields["settings.hapticRow"] = [settings](platform::Object& row) {
    CHECK_OR_RETURN(settings, "the settings manager, for the vibration row");
    SettingsSwitchRowBuilt(row, settings->hapticShown, settings->hapticToggleOn, settings->hapticToggleOff, settings->hapticIcon);
  };

  t.fields["language.list"] = LanguageListBuilt;
  t.actions["language.open"] = OpenLanguageList;
  t.actions["language.device"] = [] { PickLanguage(-1); };
  for (int i = 0; i < kLanguageCount; ++i)
    t.actions["language." + std::string(kLanguageCodes[static_cast<std::size_t>(i)])] = [i] { PickLanguage(i); };

  t.fields["comfort.screen"] = ComfortPanelBuilt;
  t.actions["comfort.open"] = OpenComfortPanel;
  t.switches["comfort.reducedMotion"] = [](bool on) { SetComfortSwitch(&ComfortOptions::reducedMotion, on); };
  t.switches["comfort.leftHanded"] = [](bool on) { SetComfortSwitch(&ComfortOptions::leftHanded, on); };
  t.switches["comfort.largerText"] = [](bool on) { SetComfortSwitch(&ComfortOptions::largerText, on); };
  t.changes["comfort.music"] = [](float v) { SetComfortVolume(&ComfortOptions::musicVolume, v); };
  t.changes["comfort.effects"] = [](float v) { SetComfortVolume(&ComfortOptions::effectsVolume, v); };

  const Later daily(parts.daily);
  t.fields["daily.screen"] = Fills(daily, &DailyVideoManager::dailyPowerUpScreen, "the daily video manager");
  t.fields["daily.days"] = [daily](platform::Object& o) {
    CHECK_OR_RETURN(daily, "the daily video manager, for the day strip");
    DailyDaysBuilt(o, *daily);
  };
  t.fields["daily.select"] = Fills(daily, &DailyVideoManager::currentDaySelect, "the daily video manager");
  t.fields["daily.powerUpText"] = [daily](platform::Object& o) {
    CHECK_OR_RETURN(daily, "the daily video manager, for the power-up's name");
    daily->powerUpText = o.GetComponent<platform::Text>();
  };
  t.fields["daily.video"] = [daily](platform::Object& o) {
    CHECK_OR_RETURN(daily, "the daily video manager, for the clip");
    DailyVideoBuilt(o, *daily);
  };
  // The claim closes the screen as Back does; closing it switches the power-ups on.
  t.actions["daily.claim"] = [] {
    auto* manager = DailyVideoManager::dailyVideoManager;
    CHECK_OR_RETURN(manager && manager->dailyPowerUpScreen, "the daily power-up screen");
    if (auto* layer = manager->dailyPowerUpScreen->GetComponent<ui::ModalLayer>()) layer->Close();
  };
  t.actions["daily.claimed"] = [] {
    if (auto* manager = DailyVideoManager::dailyVideoManager) {
      manager->PowerUpCloseReward();
      manager->StopVideo();
    }
    screens::Close(screens::kDailyPowerUp);
  };

  // The shop: its screen, its pages, its grids and what it shows.
  const Later shop(parts.shop);
  t.fields["shop.screen"] = [shop](platform::Object& o) {
    CHECK_OR_RETURN(shop, "the shop, for its screen");
    shop->shopScreen = &o;
    o.AddComponent<ModelPictureScreen>();
  };
  t.fields["shop.ballsPage"] = Fills(shop, &Shop::shopScreenBalls, "the shop");
  t.fields["shop.charactersPage"] = Fills(shop, &Shop::shopScreenCharacters, "the shop");
  t.fields["shop.ballOutline"] = Fills(shop, &Shop::ballSelectedOutline, "the shop");
  // Calls `built` with the shop, or says it is missing.
  auto withShop = [shop](void (*built)(platform::Object&, Shop&), const char* what) {
    return [shop, built, what](platform::Object& o) {
      if (!shop) {
        platform::Missing(std::string("the shop, for ") + what);
        return;
      }
      built(o, *shop);
    };
  };
  t.fields["shop.buyCoins"] = withShop(ShopBuyCoinsBuilt, "the extra-coins offer");
  t.fields["shop.ballsTabLook"] = withShop([](platform::Object& o, Shop& s) { ShopTabBuilt(o, s, true); }, "the balls tab");
  t.fields["shop.charactersTabLook"] = withShop([](platform::Object& o, Shop& s) { ShopTabBuilt(o, s, false); }, "the characters tab");
  t.fields["shop.ballItem"] = withShop(ShopBallItemBuilt, "a ball of the grid");
  t.fields["shop.characterItem"] = withShop(ShopCharacterItemBuilt, "a character of the grid");
  t.fields["shop.note"] = withShop(ShopNoteBuilt, "the note");
  t.fields["shop.unlockBall"] = [shop](platform::Object& o) {
    CHECK_OR_RETURN(shop, "the shop, for its purchase button");
    shop->unlockBallButton = o.GetComponent<platform::Button>();
  };
  const Later levels(parts.levels);
  t.fields["shop.price"] = [shop, levels](platform::Object& o) {
    CHECK_OR_RETURN(shop && levels, "the shop and the level manager, for the price");
    ShopPriceBuilt(o, *shop, *levels);
  };
  t.actions["shop.close"] = OnShop(&Shop::CloseShop);
  t.actions["shop.buyBall"] = OnShop(&Shop::BuyBall);
  t.actions["shop.ballsTab"] = OnShop(&Shop::OpenBallsScreen);
  t.actions["shop.charactersTab"] = OnShop(&Shop::OpenCharacterScreen);
  t.texts["shop.ballCost"] = Shown(shop, &Shop::ballCostShown);
  t.texts["shop.ballsUnlocked"] = Shown(shop, &Shop::ballsUnlockedShown);
  t.texts["shop.charactersUnlocked"] = Shown(shop, &Shop::charactersUnlockedShown);

  // The developer menu, and the version line whose presses open it.
  const Later cheats(parts.cheats);
  t.fields["dev.menu"] = [cheats](platform::Object& o) {
    CHECK_OR_RETURN(cheats, "the developer switches, for their menu");
    CheatMenuBuilt(o, *cheats);
  };
  auto control = [cheats]<class T>(platform::Ref<T> Cheats::*field, const char* what) {
    return [cheats, field, what](platform::Object& o) {
      if (!cheats) {
        platform::Missing(std::string("the developer switches, for ") + what);
        return;
      }
      cheats.get()->*field = o.GetComponent<T>();
    };
  };
  t.fields["dev.levelField"] = control(&Cheats::levelNumberField, "the level field");
  t.fields["dev.areaField"] = control(&Cheats::areaNumberField, "the area field");
  t.fields["dev.colourSlider"] = control(&Cheats::colorValue, "the colour slider");
  t.fields["dev.powerUpsSlider"] = control(&Cheats::powerupValue, "the power-up slider");
  t.fields["dev.interfaceToggle"] = control(&Cheats::uiVisibleToggle, "the interface switch");
  t.fields["dev.keysToggle"] = control(&Cheats::keysToggle, "the keys switch");
  t.fields["dev.hint"] = control(&Cheats::hintText, "the hint");
  t.fields["dev.button"] = CheatButtonBuilt;
  for (auto [name, field, by] : {std::tuple{"dev.level.minus", &Cheats::levelNumberField, -1}, std::tuple{"dev.level.plus", &Cheats::levelNumberField, 1},
                                 std::tuple{"dev.area.minus", &Cheats::areaNumberField, -1}, std::tuple{"dev.area.plus", &Cheats::areaNumberField, 1}})
    t.actions[name] = [field, by] {
      CHECK_OR_RETURN(Cheats::cheats, "the developer switches");
      StepCheatField((Cheats::cheats->*field).get(), by);
    };
  t.texts["dev.colourShown"] = Shown(cheats, &Cheats::colourShown);
  t.texts["dev.powerUpsShown"] = Shown(cheats, &Cheats::powerUpsShown);
  for (auto [name, shown] : {std::pair{"dev.colour", &Cheats::colourShown}, std::pair{"dev.powerUps", &Cheats::powerUpsShown}})
    t.changes[name] = [shown](float v) {
      if (Cheats::cheats) (Cheats::cheats->*shown).Set(std::to_string(static_cast<int>(std::trunc(v))));
    };
  t.actions["dev.reset"] = On(&Cheats::cheats, &Cheats::ResetCheats, "the developer switches");
  t.actions["dev.close"] = On(&Cheats::cheats, &Cheats::LoadSceneAfterSave, "the developer switches");
  t.actions["dev.apply"] = ApplyCheatMenu;

  // ---- the HUD, the main menu, the level progress and the shop's button on the menu
  const Later hud(parts.hud);
  t.fields["hud.gameScreen"] = Fills(hud, &UI_Manager::gameScreen, "the interface manager");
  t.fields["hud.mainMenu"] = Fills(hud, &UI_Manager::mainMenu, "the interface manager");
  t.fields["hud.coinPanel"] = Fills(hud, &UI_Manager::coinPanel, "the interface manager");
  // The coin balance, on the HUD's coin panel and in the shop.
  t.counts["coins.balance"] = [levels]() -> const ui::Observed<int>* { return levels ? &levels->coins() : nullptr; };
  t.fields["hud.score"] = Fills(hud, &UI_Manager::scoreText, "the interface manager");
  t.fields["hud.plusScore"] = Fills(hud, &UI_Manager::plusScoreText, "the interface manager");
  t.fields["hud.shots"] = Fills(hud, &UI_Manager::shotsText, "the interface manager");
  t.fields["hud.medalGlow"] = Appends(hud, &UI_Manager::progressionMedals, "the interface manager");
  t.fields["hud.medal"] = Appends(hud, &UI_Manager::levelCheckMarks, "the interface manager");
  t.fields["hud.medalLost"] = Appends(hud, &UI_Manager::levelXs, "the interface manager");
  t.fields["hud.medalGoal"] = Appends(hud, &UI_Manager::levelMedalsAmount, "the interface manager");
  t.fields["hud.keys"] = Fills(hud, &UI_Manager::keysHUD, "the interface manager");
  t.fields["hud.key"] = Appends(hud, &UI_Manager::keys, "the interface manager");
  t.fields["hud.retry"] = Fills(hud, &UI_Manager::inGameResetButton, "the interface manager");
  t.fields["hud.perfect"] = Fills(hud, &UI_Manager::perfectSwish, "the interface manager");
  t.fields["hud.compliment"] = [hud](platform::Object& o) {
    CHECK_OR_RETURN(hud, "the interface manager, for the compliment");
    ComplimentBuilt(o, *hud);
  };
  t.fields["hud.highScore"] = Fills(hud, &UI_Manager::highScoreText, "the interface manager");
  t.fields["hud.previousScore"] = Fills(hud, &UI_Manager::previousScoreText, "the interface manager");
  t.fields["hud.areaMark"] = Appends(hud, &UI_Manager::checkmarks, "the interface manager");
  t.fields["hud.areaDot"] = Fills(hud, &UI_Manager::currentDot, "the interface manager");
  t.fields["menu.title"] = MenuTitleBuilt;
  t.texts["game.title"] = &GameTitle();
  t.counts["level.current"] = Shown(levels, &LevelManager::levelShown);
  t.counts["level.next"] = Shown(levels, &LevelManager::nextLevelShown);
  t.fields["level.slider"] = [levels](platform::Object& o) {
    CHECK_OR_RETURN(levels, "the level manager, for the level slider");
    levels->levelSlider = &LevelSliderBuilt(o);
  };
  t.flags["run.underWay"] = &GameFlow::runUnderWay();
  t.actions["pause.pause"] = [] {
    CHECK_OR_RETURN(PauseScreen::pauseScreen, "the pause screen");
    PauseScreen::pauseScreen->Pause();
  };
  t.actions["game.retry"] = OnGame(&GameManager::RetryButtonInGame);
  t.actions["game.settings"] = OnGame(&GameManager::ActivateSettings);
  t.actions["shop.open"] = OnShop(&Shop::OpenShop);
  t.fields["shop.notification"] = Appends(shop, &Shop::shopNotifications, "the shop");
  t.fields["promo.tile"] = CrossPromoTileBuilt;
  t.actions["promo.open"] = OpenCrossPromoStorePage;

  EndScreenNames(t, hud);

  // ---- the scene's own small screens, and the screen of a broken install
  t.fields["scene.finger"] = FingerBuilt;
  t.fields["scene.tutorialHint"] = TutorialHintBuilt;
  t.fields["scene.tutorial"] = TutorialBuilt;
  t.fields["scene.aimCoach"] = AimCoachBuilt;
  t.texts["noWorld.reason"] = &NoWorldReason();

  // The topmost modal layer closes, as Back would close it.
  t.actions["layer.close"] = [] { ui::ModalLayer::CloseTopmost(); };
  t.actions["app.quit"] = [] { platform::Engine::Current().RequestQuit(); };

  // Placements: a screen of the stack on top.
  for (std::string_view name : {screens::kShop, screens::kSettings, screens::kDailyPowerUp, screens::kPause})
    t.actions["show." + std::string(name)] = [name] { screens::Show(name); };
  return t;
}

const std::vector<DeclaredScreen>& DeclaredScreens() {
  static const std::vector<DeclaredScreen> screens{
      {"PauseScreen", [](const ScreenParts&) { return PauseDeclaration(); }},
      {"QuitScreen", [](const ScreenParts&) { return QuitDeclaration(); }},
      {"SettingsScreen", [](const ScreenParts& p) { return SettingsDeclaration(p.settings); }},
      {"LanguageScreen", [](const ScreenParts&) { return LanguageDeclaration(); }},
      {"ComfortScreen", [](const ScreenParts& p) { return ComfortDeclaration(p.settings); }},
      {"DailyPowerUpScreen", [](const ScreenParts&) { return DailyPowerUpDeclaration(); }},
      {"ShopScreen", [](const ScreenParts&) { return ShopDeclaration(); }},
      {"CheatMenu", [](const ScreenParts&) { return CheatMenuDeclaration(); }},
      // The HUD, the main menu and what joins them once their parts exist.
      {"GameScreen", [](const ScreenParts&) { return GameScreenDeclaration(); }},
      {"TopBar", [](const ScreenParts&) { return TopBarDeclaration(); }},
      {"MainMenu", [](const ScreenParts&) { return MainMenuDeclaration(); }},
      {"LevelProgress", [](const ScreenParts&) { return LevelProgressDeclaration(); }},
      {"ShopButtonSpot", [](const ScreenParts&) { return ShopButtonDeclaration(); }},
      {"CrossPromoSafeArea", [](const ScreenParts&) { return CrossPromoTileDeclaration(); }},
      // The end of a level, the offers in play and the rate screen.
      {"EndScreenWin", [](const ScreenParts&) { return WinDeclaration(); }},
      {"EndScreenLose", [](const ScreenParts&) { return LoseDeclaration(); }},
      {"ContinueScreen", [](const ScreenParts&) { return ContinueDeclaration(); }},
      {"KeyChestScreen", [](const ScreenParts&) { return ChestDeclaration(); }},
      {"GiftScreen", [](const ScreenParts&) { return GiftDeclaration(); }},
      {"RewardGiftScreenBall", [](const ScreenParts&) { return GiftBallDeclaration(); }},
      {"RewardGiftScreenCoins", [](const ScreenParts&) { return GiftCoinsDeclaration(); }},
      {"RewardScreenDoubleCoins", [](const ScreenParts&) { return DoubleCoinsDeclaration(); }},
      {"RewardScreenCharacterUnlock", [](const ScreenParts&) { return CharacterRewardDeclaration(); }},
      {"RewardScreenExtraCoinShop", [](const ScreenParts&) { return ExtraCoinsDeclaration(); }},
      {"PlayOffers", [](const ScreenParts&) { return PlayOffersDeclaration(); }},
      {"RateScreen", [](const ScreenParts&) { return RateDeclaration(); }},
      // The scene's own: the splash (the launch's first-frame cover), the drag hints, the aim
      // coach, the save notice and the point flying coins hang from.
      {"SplashBackground", [](const ScreenParts&) { return SplashDeclaration(); }},
      {"Tutorial", [](const ScreenParts&) { return TutorialDeclaration(); }},
      {"AimCoach", [](const ScreenParts&) { return AimCoachDeclaration(); }},
      {"SaveFailedNotice", [](const ScreenParts&) { return SaveNoticeDeclaration(); }},
      {"UI_Manager", [](const ScreenParts&) { return InterfaceManagerDeclaration(); }},
      // Shown instead of the game when no level can be built.
      {"NoWorldScreen", [](const ScreenParts&) { return NoWorldDeclaration(); }, false},
  };
  return screens;
}

namespace {

// The scene load's one table, made at its first declared screen, with the parts given as they
// are made; it goes with the scene, and the next load makes its own.
class SceneScreenNames : public platform::Component {
 public:
  static SceneScreenNames& Get() {
    static platform::Ref<SceneScreenNames> current;
    if (!current) current = &platform::CreateObject("ScreenNames").AddComponent<SceneScreenNames>();
    return *current;
  }
  void Give(const ScreenParts& given) {
    static_assert(sizeof(ScreenParts) == 7 * sizeof(void*), "a part added to ScreenParts is taken here too");
    auto take = [](auto*& into, auto* from) {
      if (from) into = from;
    };
    take(parts.pause, given.pause);
    take(parts.settings, given.settings);
    take(parts.daily, given.daily);
    take(parts.shop, given.shop);
    take(parts.cheats, given.cheats);
    take(parts.hud, given.hud);
    take(parts.levels, given.levels);
  }

  ScreenParts parts;
  const ui::ScreenBindings table = ScreenTable(parts);  // reads `parts` as each name is used
};

}  // namespace

platform::Object& BuildDeclared(platform::Object& parent, const std::string& name, const ScreenParts& parts) {
  for (const DeclaredScreen& s : DeclaredScreens()) {
    if (s.name != name) continue;
    SceneScreenNames& names = SceneScreenNames::Get();
    names.Give(parts);
    return *ui::BuildScreen(parent, s.declare(names.parts), names.table).root;
  }
  // A programming error: every caller names a screen of the list above.
  platform::Log::Error("no declared screen named " + name);
  PLATFORM_ASSERT(false, "a declared screen is built by a name of DeclaredScreens()");
  return parent;
}

}  // namespace game
