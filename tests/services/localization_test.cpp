// The twelve language files, how a locale picks one, and the manager's behaviour when a file is
// missing a key, repeats one or is missing itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scene_values.h"
#include "platform/app/test_app.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/device_locale.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"
#include "platform/ui/font.h"
#include "services/language.h"
#include "services/localization_file.h"
#include "services/localization_manager.h"
#include "services/localized_text.h"
#include "services/localized_text_compliment.h"
#include "support/game_scene.h"
#include "support/run_process.h"
#include "ui/widgets.h"

namespace {

using game::LocalizationFile;

std::string Asset(const std::string& file) { return std::string(QUINTARO_ASSET_DIR) + "/" + file; }

LocalizationFile Load(const std::string& file) {
  const auto bytes = platform::ReadFile(Asset(file));
  EXPECT_TRUE(bytes) << file;
  return game::ParseLocalizationFile(bytes.value_or(""), file);
}

std::set<std::string> Placeholders(const std::string& value) {
  std::set<std::string> out;
  static const std::regex token(R"(\{[A-Z]*\}|:basketball:)");
  for (std::sregex_iterator it(value.begin(), value.end(), token), end; it != end; ++it) out.insert(it->str());
  return out;
}

TEST(LanguageFiles, AllTwelveHoldTheSameKeysEachWithATextAndTheSamePlaceholders) {
  const LocalizationFile english = Load(game::scene_values::kLanguageFiles[0]);
  ASSERT_TRUE(english.readable);
  EXPECT_TRUE(english.problems.empty()) << english.problems.front();
  ASSERT_GT(english.texts.size(), 40u);
  for (const std::string& file : game::scene_values::kLanguageFiles) {
    SCOPED_TRACE(file);
    const LocalizationFile f = Load(file);
    ASSERT_TRUE(f.readable);
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    for (const auto& [key, value] : english.texts) {
      const auto it = f.texts.find(key);
      ASSERT_NE(it, f.texts.end()) << "missing " << key;
      EXPECT_FALSE(it->second.empty()) << key << " is empty";
      EXPECT_EQ(Placeholders(it->second), Placeholders(value)) << key << ": " << it->second;
    }
    for (const auto& [key, value] : f.texts) EXPECT_TRUE(english.texts.count(key)) << key << " is not an English key";
  }
}

// The build cuts the shipped fonts to the characters the texts use: a text in any language must
// draw from them, never from a whole system font (which a player's device may not have).
TEST(LanguageFiles, EveryTextDrawsFromTheShippedFonts) {
  platform::ui::Font& font = *platform::ui::Font::Default();
  for (const std::string& file : game::scene_values::kLanguageFiles) {
    SCOPED_TRACE(file);
    const LocalizationFile f = Load(file);
    ASSERT_TRUE(f.readable);
    for (const auto& [key, value] : f.texts) {
      std::vector<uint32_t> cps;
      std::vector<platform::ui::ShapedGlyph> glyphs;
      font.Shape(value, 32, cps, glyphs);
      for (const auto& g : glyphs) {
        const uint32_t cp = cps[g.cluster];
        if (cp < 0x20) continue;  // line breaks draw nothing
        EXPECT_TRUE(g.glyph != 0 && g.face >= 0 && !font.IsFallbackFace(g.face))
            << key << ": U+" << std::hex << std::uppercase << cp << " is not in the shipped fonts";
      }
    }
  }
}

// Keys are written in the code as literals with a known prefix ("hud_best"); every one of them
// must be in the files, so a mistyped key cannot ship as an empty text.
TEST(LanguageFiles, EveryKeyTheCodeNamesIsInEnglish) {
  const LocalizationFile english = Load(game::scene_values::kLanguageFiles[0]);
  std::set<std::string> prefixes;
  for (const auto& [key, value] : english.texts) prefixes.insert(key.substr(0, key.find('_')));
  static const std::regex literal(R"re("([a-z]+)_([a-z0-9_]+)")re");
  static const std::regex keyUse(R"(Locali[sz]e|Localized|Lookup|[kK]ey|\.(text|label|title) = |Plain\(|Bold\(|Card\(|LevelNumber|Compliment|compliment)");
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QUINTARO_SOURCE_DIR) + "/src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // Lines that hand a key to a text, a declared screen's included (placement names and the
      // like share the shape).
      if (!std::regex_search(line, keyUse)) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
        if (!prefixes.count((*it)[1].str())) continue;
        const std::string key = (*it)[1].str() + "_" + (*it)[2].str();
        // A key built by the code ("language_" + code) ends in '_'.
        if (key.back() == '_') continue;
        ++checked;
        EXPECT_TRUE(english.texts.count(key)) << entry.path().string() << ":" << number << " names \"" << key << "\"";
      }
    }
  }
  EXPECT_GT(checked, 40);
  for (const char* code : game::kLanguageCodes) EXPECT_TRUE(english.texts.count(std::string("language_") + code)) << code;
}

TEST(LanguageChoice, ALocalePicksItsLanguageAndEnglishOtherwise) {
  const struct {
    const char* locale;
    int index;
  } cases[] = {{"en_US", 0}, {"de", 1},      {"de_AT", 1},    {"es_MX", 2}, {"fr_CA", 3},      {"it", 4},
               {"ja_JP", 5}, {"ko_KR", 6},   {"pt_BR", 7},    {"ru", 8},    {"zh_CN", 9},      {"zh-Hans", 9},
               {"zh_SG", 9}, {"zh_HK", 10},  {"zh_TW", 10},   {"zh_Hant_HK", 10}, {"zh-Hant", 10}, {"nl_BE", 11},
               {"zh", 0},    {"ar", 0},      {"ar_EG", 0},    {"", 0},      {"zh_HK.UTF-8", 10}, {"DE_de", 1}};
  for (const auto& c : cases) EXPECT_EQ(game::LanguageIndexForLocale(c.locale), c.index) << c.locale;
  // What settings store reads back as the same language.
  for (int i = 0; i < game::kLanguageCount; ++i) EXPECT_EQ(game::LanguageIndexForLocale(game::kLanguageCodes[i]), i);
}

// The executable, as a player starts it: the flag, or the device's locale from the environment.
std::string MenuTexts(const std::vector<std::string>& extra, const char* lang) {
  const std::string dir = std::filesystem::temp_directory_path() / ("quintaro-lang-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(v);
  const char* before = std::getenv("LANG");
  const std::string saved = before ? before : "";
  ::setenv("LANG", lang, 1);
  std::vector<std::string> argv{QUINTARO_EXE, "--headless", "--frames", "6", "--data-dir", dir, "--dump-ui", dir + "/ui.json"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  const auto run = testsupport::RunProcess(argv);
  ::setenv("LANG", saved.c_str(), 1);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string ui = platform::ReadFile(dir + "/ui.json").value_or("");
  std::filesystem::remove_all(dir);
  return ui;
}

TEST(LanguageChoice, TheFlagAndTheDeviceLocaleChooseTheTextsOfTheMenu) {
  const LocalizationFile german = Load("localization/German.json");
  const LocalizationFile traditional = Load("localization/ChineseTraditional.json");
  const LocalizationFile english = Load("localization/English.json");
  const std::string hint = "menu_drag_hint";
  EXPECT_NE(MenuTexts({"--lang", "de"}, "en_US.UTF-8").find(german.texts.at(hint)), std::string::npos);
  EXPECT_NE(MenuTexts({}, "zh_HK.UTF-8").find(traditional.texts.at(hint)), std::string::npos);
  EXPECT_NE(MenuTexts({}, "ar_EG.UTF-8").find(english.texts.at(hint)), std::string::npos);
  // The flag outweighs the device.
  EXPECT_NE(MenuTexts({"--lang", "de"}, "zh_HK.UTF-8").find(german.texts.at(hint)), std::string::npos);
}

TEST(LocalizationFileReader, ARepeatedKeyKeepsItsFirstValueAndTheRestStillLoads) {
  const auto f = game::ParseLocalizationFile(
      R"({"items": [{"key": "a", "value": "first"}, {"key": "a", "value": "second"}, {"key": 5, "value": "x"},
                    {"key": "b", "value": "after"}]})",
      "Test.json");
  EXPECT_EQ(f.texts.at("a"), "first");
  EXPECT_EQ(f.texts.at("b"), "after");
  ASSERT_EQ(f.problems.size(), 2u);
  EXPECT_NE(f.problems[0].find("Test.json"), std::string::npos);
  EXPECT_NE(f.problems[0].find("\"a\""), std::string::npos);
  for (const char* bad : {"", "[]", "{\"items\": 3}", "{\"items\": [", "nope"}) {
    const auto g = game::ParseLocalizationFile(bad, "Bad.json");
    EXPECT_FALSE(g.readable) << bad;
    EXPECT_TRUE(g.texts.empty());
    ASSERT_FALSE(g.problems.empty());
    EXPECT_NE(g.problems[0].find("Bad.json"), std::string::npos);
  }
}

// A small scene with only the manager and a few texts, over an asset folder of our own.
struct Texts {
  std::string assets = std::filesystem::temp_directory_path() / ("quintaro-texts-" + std::to_string(::getpid()));
  std::vector<std::string> log;
  Texts() {
    std::filesystem::create_directories(assets + "/localization");
    platform::Paths::SetAssetPath(assets);
    platform::Log::SetSink([this](platform::LogLevel, std::string_view m) { log.emplace_back(m); });
  }
  ~Texts() {
    platform::Log::SetSink(nullptr);
    platform::Paths::SetAssetPath(QUINTARO_ASSET_DIR);
    platform::DeviceLocale::SetChosen("");
    std::filesystem::remove_all(assets);
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(assets + "/localization/" + name) << json;
  }
  int Lines(const std::string& part) const {
    int n = 0;
    for (const auto& l : log) n += l.find(part) != std::string::npos;
    return n;
  }
};


TEST(LocalizationManager, AKeyMissingFromTheLanguageShowsEnglishAndIsLoggedOnce) {
  Texts t;
  t.Write("English.json", R"({"items": [{"key": "hello", "value": "Hello"}, {"key": "only_en", "value": "English only"}]})");
  t.Write("German.json", R"({"items": [{"key": "hello", "value": "Hallo"}]})");
  platform::DeviceLocale::SetChosen("de");
  platform::TestApp app([] {
    auto& o = platform::Engine::Current().CreateObject("LocalizationManager");
    o.AddComponent<game::LocalizationManager>().localizedTexts = game::scene_values::kLanguageFiles;
  });
  auto* m = game::LocalizationManager::localizationManager;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->languageIndex(), 1);
  EXPECT_EQ(m->GetLocalizedValue("hello"), "Hallo");
  EXPECT_EQ(m->GetLocalizedValue("only_en"), "English only");
  EXPECT_EQ(m->GetLocalizedValue("only_en"), "English only");
  EXPECT_EQ(t.Lines("only_en"), 1);
  EXPECT_EQ(m->GetLocalizedValue("nowhere"), "");
  // A language whose file is missing: the line names the file, and English still shows.
  m->SetLanguage(3);
  EXPECT_EQ(t.Lines("cannot find file " + t.assets + "/localization/French.json"), 1);
  EXPECT_EQ(m->GetLocalizedValue("hello"), "Hello");
}

TEST(LocalizationManager, ChangingTheLanguageFillsEveryTextAgainWithItsNumber) {
  Texts t;
  t.Write("English.json", R"({"items": [{"key": "best", "value": "Best: {NUMBER}"}, {"key": "t", "value": "{TITLE}!"}]})");
  t.Write("Dutch.json", R"({"items": [{"key": "best", "value": "Record: {NUMBER}"}, {"key": "t", "value": "{TITLE}?"}]})");
  platform::DeviceLocale::SetChosen("en");
  game::Text* best = nullptr;
  game::Text* title = nullptr;
  platform::TestApp app([&] {
    auto& e = platform::Engine::Current();
    e.CreateObject("LocalizationManager").AddComponent<game::LocalizationManager>().localizedTexts =
        game::scene_values::kLanguageFiles;
    auto& a = e.CreateObject("Best");
    best = &a.AddComponent<game::Text>();
    auto& la = a.AddComponent<game::LocalizedText>();
    la.key = "best";
    la.number = 7;
    auto& b = e.CreateObject("Title");
    title = &b.AddComponent<game::Text>();
    b.AddComponent<game::LocalizedText>().key = "t";
  });
  app.Step(1);
  EXPECT_EQ(best->text, "Best: 7");
  EXPECT_EQ(title->text, "Quintaro!");
  int changed = 0;
  game::LocalizationManager::localizationManager->onLanguageChanged.AddListener([&] { ++changed; });
  game::LocalizationManager::localizationManager->SetLanguage(11);
  EXPECT_EQ(best->text, "Record: 7");
  EXPECT_EQ(title->text, "Quintaro?");
  EXPECT_EQ(changed, 1);
}

TEST(LocalizedTextCompliment, TheDrawReachesEveryKey) {
  Texts t;
  t.Write("English.json", R"({"items": [{"key": "c1", "value": "one"}, {"key": "c2", "value": "two"}, {"key": "c3", "value": "three"}]})");
  platform::DeviceLocale::SetChosen("en");
  game::Text* text = nullptr;
  game::LocalizedTextCompliment* compliment = nullptr;
  platform::TestApp app([&] {
    auto& e = platform::Engine::Current();
    e.CreateObject("LocalizationManager").AddComponent<game::LocalizationManager>().localizedTexts =
        game::scene_values::kLanguageFiles;
    auto& o = e.CreateObject("Compliment");
    text = &o.AddComponent<game::Text>();
    compliment = &o.AddComponent<game::LocalizedTextCompliment>();
    compliment->keys = {"c1", "c2", "c3"};
  });
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    compliment->SetText();
    seen.insert(text->text);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
}

// The player's choice in settings: kept in the stored settings, spoken at once, and the device's
// language again when they pick that.
TEST(LanguageSetting, PickingALanguageInSettingsSpeaksItAndKeepsIt) {
  testsupport::GameScene scene;
  auto& app = scene.app();
  app.StepSeconds(2);
  ASSERT_TRUE(app.TapControl("SettingsButton"));
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("LanguageButton"));
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("Language_ja"));
  app.StepSeconds(0.5);
  EXPECT_EQ(platform::Settings::GetString(game::kLanguageSettingKey), "ja");
  EXPECT_EQ(game::LocalizationManager::localizationManager->languageIndex(), 5);
  auto* hint = app.engine().FindObject("DragHint")->GetComponent<game::Text>();
  EXPECT_EQ(hint->text, Load("localization/Japanese.json").texts.at("menu_drag_hint"));
  // Stored on disk with the settings, so the next launch speaks it too.
  const auto stored = nlohmann::json::parse(platform::ReadFile(app.dataDir() + "/settings.json").value_or("{}"));
  EXPECT_EQ(stored.value("Language", ""), "ja");
  ASSERT_TRUE(app.TapControl("LanguageButton"));
  app.StepSeconds(0.5);
  ASSERT_TRUE(app.TapControl("LanguageDevice"));
  app.StepSeconds(0.5);
  EXPECT_EQ(platform::Settings::GetString(game::kLanguageSettingKey), "");
}

}  // namespace
