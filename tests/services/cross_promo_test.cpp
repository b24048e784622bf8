// Cross promotion against a real HTTP server on 127.0.0.1 (tests/services/promo_server.py): the
// waterfall and the record of games seen, the shipped clip before streaming, the impression and
// click pings, the store page, and documents that are slow, huge or not documents at all.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../platform/net/local_http_server.h"
#include "platform/app/test_app.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/net/open_url.h"
#include "platform/sdk/services_module.h"
#include "platform/storage/settings.h"
#include "services/cross_promo.h"
#include "services/cross_promo_document.h"

namespace {

using game::CrossPromo;
using game::PromotedGame;

// The test's own server script, started and stopped as the network tests' server is.
using PromoServer = testing_support::LocalHttpServer;

// A waterfall of three of our games for this one; "coin" has no tracking links ("none").
constexpr const char* kDocument = R"({
  "waterFalls": {"quintaro": ["fire", "water", "coin"], "other": ["quintaro"]},
  "games": {
    "fire": {"bundleId": "com.example.fire", "iosId": "101"},
    "water": {"bundleId": "com.example.water", "iosId": "102"},
    "coin": {"bundleId": "com.example.coin", "iosId": "103"},
    "quintaro": {
      "ios": {"impression": {"fire": "IOS"}, "click": {"fire": "IOS"}},
      "andriod": {"impression": {"fire": "PING/fire-seen", "water": "PING/water-seen", "coin": "none"}},
      "android": {"click": {"fire": "PING/fire-tap", "water": "PING/water-tap", "coin": "none"}}
    }
  }
})";

struct Promo {
  std::string root = std::filesystem::temp_directory_path() / ("quintaro-promo-" + std::to_string(::getpid()));
  std::unique_ptr<PromoServer> server;
  std::unique_ptr<platform::TestApp> app;
  std::function<void(CrossPromo&, PromoServer&)> configure;
  std::vector<std::string> opened;

  explicit Promo(std::string viewed = "", std::function<void(CrossPromo&, PromoServer&)> c = {}) : configure(std::move(c)) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/crosspromo/mp4");
    server = std::make_unique<PromoServer>(std::string(QUINTARO_TEST_DIR) + "/promo_server.py", root);
    std::string doc = kDocument;
    for (std::size_t at; (at = doc.find("PING/")) != std::string::npos;) doc.replace(at, 5, server->Url("/ping/"));
    std::ofstream(root + "/crosspromo/crosspromo.json") << doc;
    std::filesystem::copy_file(std::string(QUINTARO_ASSET_DIR) + "/clips/water.ivf", root + "/crosspromo/mp4/water.mp4");
    platform::OpenUrl::SetOpenerForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    platform::TestAppOptions o;
    o.loadImmediately = false;
    o.setup = [](platform::Engine& e) { platform::ServicesModule::Install(e); };
    app = std::make_unique<platform::TestApp>(
        [this] {
          auto& p = platform::Engine::Current().CreateObject("CrossPromo").AddComponent<CrossPromo>();
          p.thisGameName = "quintaro";
          p.SetServer(server->Url("/files"));
          p.availableClips = {"clips/fire.ivf", "clips/coin.ivf"};  // water streams
          p.timeoutSeconds = 1;
          if (configure) configure(p, *server);
        },
        o);
    platform::Settings::ReloadForTests();
    platform::Settings::SetString(CrossPromo::kViewedGamesKey, viewed);
    Start();
  }
  ~Promo() {
    app.reset();
    platform::OpenUrl::SetOpenerForTests(nullptr);
    platform::Settings::ReloadForTests();
    std::filesystem::remove_all(root);
  }
  void Start() { app->engine().LoadSceneNow(0); }
  CrossPromo& promo() { return *platform::Engine::Current().FindObject("CrossPromo")->GetComponent<CrossPromo>(); }
  // Frames in real time, since the server, the decoder and the pings run in real time.
  bool Until(const std::function<bool()>& done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      app->Step(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  void Wait(double seconds) {
    Until([] { return false; }, seconds);
  }
  // Every path the server was asked for so far.
  std::vector<std::string> Requests() {
    std::string body;
    bool done = false;
    auto request = platform::Http::Get(server->Url("/requests"), [&](const platform::HttpResponse& r) {
      body = r.body;
      done = true;
    });
    Until([&] { return done; }, 5);
    std::vector<std::string> out;
    for (std::size_t at = 0, nl; (nl = body.find('\n', at)) != std::string::npos; at = nl + 1) out.push_back(body.substr(at, nl - at));
    return out;
  }
  int Count(const std::string& path) {
    int n = 0;
    for (const auto& r : Requests()) n += r == path;
    return n;
  }
};

TEST(CrossPromo, TheWaterfallLessTheGamesSeenIsShownAndTheRecordGrowsThenStartsOver) {
  Promo p("02");
  ASSERT_TRUE(p.server->running());
  ASSERT_TRUE(p.Until([&] { return p.promo().isShowing(); })) << "the clip never played";
  ASSERT_NE(p.promo().chosen(), nullptr);
  EXPECT_EQ(p.promo().chosen()->name, "water");  // the one at position 1, the only one not seen
  EXPECT_EQ(platform::Settings::GetString(CrossPromo::kViewedGamesKey), "021");
  // Water has no shipped clip: it streamed from the server.
  EXPECT_EQ(p.Count("/files/crosspromo/mp4/water.mp4"), 1);
  // The impression went out once, when the clip started, however long it then loops.
  p.Wait(1.5);
  EXPECT_EQ(p.Count("/ping/water-seen"), 1);
  // The tap: the click ping and the store page of that game.
  p.promo().OpenStorePage();
  p.Wait(0.5);
  EXPECT_EQ(p.Count("/ping/water-tap"), 1);
  EXPECT_EQ(p.opened, std::vector<std::string>{"market://details?id=com.example.water"});

  // The next start: three entries for a pool of three, so the record starts over and any game
  // may show; it then holds that game alone.
  p.Start();
  ASSERT_TRUE(p.Until([&] { return p.promo().isShowing(); }));
  EXPECT_EQ(p.promo().games().size(), 3u);
  EXPECT_EQ(platform::Settings::GetString(CrossPromo::kViewedGamesKey), std::to_string(p.promo().chosen()->listId));
}

TEST(CrossPromo, AShippedClipPlaysWithoutStreamingAndANoneLinkIsNeverRequested) {
  Promo p("01");  // only the coin game is left; its links are "none"
  ASSERT_TRUE(p.Until([&] { return p.promo().isShowing(); }));
  EXPECT_EQ(p.promo().chosen()->name, "coin");
  p.promo().OpenStorePage();
  p.Wait(0.5);
  // The tap opens the store page even without a click link.
  EXPECT_EQ(p.opened, std::vector<std::string>{"market://details?id=com.example.coin"});
  EXPECT_EQ(p.Requests(), std::vector<std::string>{"/files/crosspromo/crosspromo.json"});
}

TEST(CrossPromo, WithTrackingOffTheRecordIsClearedAtEveryStart) {
  Promo p("01", [](CrossPromo& c, PromoServer&) { c.trackViewedGames = false; });
  ASSERT_TRUE(p.Until([&] { return p.promo().isShowing(); }));
  EXPECT_EQ(p.promo().games().size(), 3u);
  EXPECT_EQ(platform::Settings::GetString(CrossPromo::kViewedGamesKey), "");
}

TEST(CrossPromo, ASlowServerAHugeDocumentOrAnAddressThatIsNotTheWebShowNothing) {
  const struct {
    const char* name;
    std::function<void(CrossPromo&, PromoServer&)> set;
  } cases[] = {
      {"slow", [](CrossPromo& c, PromoServer& s) { c.jsonUrl = s.Url("/slow/crosspromo.json"); }},
      {"10 MB", [](CrossPromo& c, PromoServer& s) { c.jsonUrl = s.Url("/big/crosspromo.json"); }},
      {"file address", [](CrossPromo& c, PromoServer&) { c.jsonUrl = "file:///etc/hostname"; }},
      {"no game name", [](CrossPromo& c, PromoServer&) { c.thisGameName.clear(); }},
      {"no waterfall", [](CrossPromo& c, PromoServer&) { c.thisGameName = "unknown"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Promo p("1", c.set);
    const auto start = std::chrono::steady_clock::now();
    p.Wait(2.5);  // past the one-second time-out
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << "the game kept running";
    EXPECT_FALSE(p.promo().isShowing());
    EXPECT_TRUE(p.promo().games().empty());
    EXPECT_TRUE(p.opened.empty());
    p.promo().OpenStorePage();
    EXPECT_TRUE(p.opened.empty());
    EXPECT_EQ(platform::Settings::GetString(CrossPromo::kViewedGamesKey), "1") << "the record is left alone";
  }
}

TEST(CrossPromo, AStoreIdThatIsNoPackageNameNeverReachesTheSystem) {
  // The other game's waterfall promotes this one, which has no store id in the document and no
  // clip anywhere: nothing plays, nothing is recorded, and a tap opens nothing.
  Promo p("", [](CrossPromo& c, PromoServer&) { c.thisGameName = "other"; });
  p.Wait(2);
  ASSERT_NE(p.promo().chosen(), nullptr);
  EXPECT_EQ(p.promo().chosen()->name, "quintaro");
  EXPECT_FALSE(p.promo().isShowing());
  EXPECT_EQ(p.Count("/files/crosspromo/mp4/quintaro.mp4"), 1);
  EXPECT_EQ(platform::Settings::GetString(CrossPromo::kViewedGamesKey), "");
  p.promo().OpenStorePage();
  EXPECT_TRUE(p.opened.empty());
  for (const char* id : {"com.example.app", "a.b"}) EXPECT_TRUE(platform::OpenUrl::IsValidStoreId(id)) << id;
  for (const char* id : {"", "app", "com.example;rm -rf", "com..x", "com.example/../x", "1com.x"})
    EXPECT_FALSE(platform::OpenUrl::IsValidStoreId(id)) << id;
}

TEST(CrossPromoDocument, ReadsTheWaterfallAndItsLinksAndRefusesWhatIsNoDocument) {
  const auto pool = game::ReadCrossPromoDocument(kDocument, "quintaro");
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[1].name, "water");
  EXPECT_EQ(pool[1].listId, 1);
  EXPECT_EQ(pool[1].bundleId, "com.example.water");
  EXPECT_EQ(pool[1].iosId, "102");
  EXPECT_EQ(pool[0].impressionAndroid, "PING/fire-seen");  // read from "andriod"
  EXPECT_EQ(pool[0].clickAndroid, "PING/fire-tap");
  EXPECT_EQ(pool[0].impressionIos, "IOS");
  EXPECT_EQ(pool[1].clickIos, "");  // missing reads as empty
  EXPECT_EQ(pool[2].impressionAndroid, "none");

  std::string deep = "{\"waterFalls\": {\"quintaro\": [\"a\"]}, \"x\": ";
  for (int i = 0; i < 40; ++i) deep += "[";
  for (int i = 0; i < 40; ++i) deep += "]";
  deep += "}";
  for (const std::string& bad : {std::string("not json"), std::string("[]"), std::string("{\"waterFalls\": 3}"), deep,
                                std::string("{\"waterFalls\": {\"quintaro\": [") + std::string(300 << 10, ' ') + "]}}"}) {
    EXPECT_TRUE(game::ReadCrossPromoDocument(bad, "quintaro").empty()) << bad.substr(0, 60);
  }
  // A key that could not name a clip is left out and keeps its place; past ten games the record
  // of seen games could not hold them.
  std::string list;
  for (int i = 0; i < 12; ++i) list += (i ? ", " : "") + std::string(i == 1 ? "\"../../etc\"" : "\"g" + std::to_string(i) + "\"");
  const auto cut = game::ReadCrossPromoDocument("{\"waterFalls\": {\"q\": [" + list + "]}}", "q");
  ASSERT_EQ(cut.size(), 9u);
  EXPECT_EQ(cut[1].name, "g2");
  EXPECT_EQ(cut[1].listId, 2);
}

TEST(CrossPromoDocument, TheRecordOfSeenGamesRemovesThemUntilEveryOneWasSeen) {
  std::vector<PromotedGame> pool(3);
  for (int i = 0; i < 3; ++i) pool[static_cast<std::size_t>(i)].listId = i;
  const struct {
    const char* record;
    std::vector<int> left;
    bool reset;
  } cases[] = {{"", {0, 1, 2}, false}, {"02", {1}, false}, {"x", {1, 2}, false},  // not a digit: 0
               {"9", {0, 1, 2}, false}, {"021", {0, 1, 2}, true}, {"0000", {0, 1, 2}, true}};
  for (const auto& c : cases) {
    bool reset = false;
    std::vector<int> left;
    for (const auto& g : game::RemoveViewedGames(pool, c.record, reset)) left.push_back(g.listId);
    EXPECT_EQ(left, c.left) << c.record;
    EXPECT_EQ(reset, c.reset) << c.record;
  }
  for (const char* link : {"", "none", "market://x", "file:///etc/passwd", "javascript:alert(1)"})
    EXPECT_FALSE(game::IsPingLink(link)) << link;
  EXPECT_TRUE(game::IsPingLink("https://example.com/p"));
  EXPECT_TRUE(game::IsPingLink("HTTP://example.com/p"));
}

}  // namespace
