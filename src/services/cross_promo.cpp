#include "services/cross_promo.h"

#include <chrono>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/net/open_url.h"
#include "platform/storage/paths.h"
#include "platform/storage/settings.h"

namespace game {

namespace {

platform::HttpOptions Bounded(double seconds, std::size_t maxBytes) {
  const auto ms = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
  return {.connectTimeout = ms, .totalTimeout = ms, .maxBodyBytes = maxBytes};
}

bool IsWebAddress(const std::string& url) { return IsPingLink(url); }

// What a server sent, fit for one log line.
std::string Printable(const std::string& s) {
  std::string out;
  for (const char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  return out;
}

}  // namespace

void CrossPromo::SetServer(const std::string& baseUrl) {
  if (baseUrl.empty()) {
    jsonUrl.clear();
    clipUrl.clear();
    return;
  }
  const std::string base = baseUrl.back() == '/' ? baseUrl.substr(0, baseUrl.size() - 1) : baseUrl;
  jsonUrl = base + "/crosspromo/crosspromo.json";
  clipUrl = base + "/crosspromo/mp4/";
}

const PromotedGame* CrossPromo::chosen() const {
  return _gameId >= 0 && _gameId < static_cast<int>(_games.size()) ? &_games[static_cast<std::size_t>(_gameId)] : nullptr;
}

void CrossPromo::OnFirstActive() {
  if (thisGameName.empty()) {
    // The default: no promotion configured. A developer line, not a fault.
    platform::Log::Debug("thisGameName is empty");
    return;
  }
  AssignVideoPlayer();
  // No frame of another clip shows before this one's first.
  if (auto* v = _videoPlayer.get(); v && videoPlayerTexture) v->ClearTarget();
  ReadJson();
}

void CrossPromo::OnDestroy() {
  document_.Cancel();
  pings_.clear();  // each handle cancels its transfer
  if (auto* v = _videoPlayer.get(); v && prepareToken_) v->RemovePrepareCompleted(prepareToken_);
}

void CrossPromo::AssignVideoPlayer() {
  auto* v = GetComponent<platform::VideoPlayerComponent>();
  if (!v) v = &object().AddComponent<platform::VideoPlayerComponent>();
  _videoPlayer = v;
  v->targetTexture = videoPlayerTexture;
  v->SetLooping(true);
}

void CrossPromo::ReadJson() {
  _games.clear();
  if (!IsWebAddress(jsonUrl)) {
    if (!jsonUrl.empty()) platform::Log::Warn("cross promotion: only http and https documents are fetched, not " + Printable(jsonUrl));
    return;
  }
  platform::Ref<CrossPromo> self = this;
  document_ = platform::Http::Get(
      jsonUrl,
      [self](const platform::HttpResponse& r) {
        if (auto* c = self.get()) c->OnDocument(r);
      },
      Bounded(timeoutSeconds, kCrossPromoMaxBytes));
}

void CrossPromo::OnDocument(const platform::HttpResponse& response) {
  if (!response.ok()) {
    platform::Log::Info("cross promotion: no document (" + Printable(response.error) + ")");
    return;
  }
  std::string why;
  _games = ReadCrossPromoDocument(response.body, thisGameName, &why);
  if (_games.empty()) {
    platform::Log::Info("cross promotion: nothing to show (" + Printable(why) + ")");
    return;
  }
  if (trackViewedGames) {
    RemoveViewedGamesFromPool();
  } else {
    platform::Settings::SetString(kViewedGamesKey, "");
  }
  ChooseAndPlay();
}

void CrossPromo::ChooseAndPlay() {
  if (_games.empty()) return;
  _gameId = platform::Random::Range(0, static_cast<int>(_games.size()));
  if (!TryGetOfflineClip(_gameId)) LoadClipFromUrl(_gameId);
}

void CrossPromo::RemoveViewedGamesFromPool() {
  _viewedGames = platform::Settings::GetString(kViewedGamesKey, "");
  bool reset = false;
  _games = RemoveViewedGames(_games, _viewedGames, reset);
  if (reset) {
    platform::Settings::SetString(kViewedGamesKey, "");
    platform::Settings::Save();
    _viewedGames.clear();
  }
}

bool CrossPromo::TryGetOfflineClip(int pGameId) {
  const PromotedGame* g = pGameId >= 0 && pGameId < static_cast<int>(_games.size()) ? &_games[static_cast<std::size_t>(pGameId)] : nullptr;
  auto* v = _videoPlayer.get();
  if (!g || !v) return false;
  for (const std::string& clip : availableClips) {
    if (std::filesystem::path(clip).stem().string() != g->name) continue;
    // A clip listed but not shipped is streamed instead.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::Paths::AssetPath() + "/" + clip, ec)) break;
    v->SetClip(clip);
    PrepareClip(pGameId);
    return true;
  }
  return false;
}

void CrossPromo::LoadClipFromUrl(int pGameId) {
  const PromotedGame* g = pGameId >= 0 && pGameId < static_cast<int>(_games.size()) ? &_games[static_cast<std::size_t>(pGameId)] : nullptr;
  auto* v = _videoPlayer.get();
  if (!g || !v || !IsWebAddress(clipUrl)) return;
  v->SetUrl(clipUrl + g->name + ".mp4");
  PrepareClip(pGameId);
}

void CrossPromo::PrepareClip(int /*pGameId*/) {
  auto* v = _videoPlayer.get();
  if (!v) return;
  if (prepareToken_) v->RemovePrepareCompleted(prepareToken_);
  platform::Ref<CrossPromo> self = this;
  prepareToken_ = v->AddPrepareCompleted([self](platform::VideoPlayer& player) {
    if (auto* c = self.get()) c->_videoPlayer_prepareCompleted(player);
  });
  v->Prepare();
}

void CrossPromo::_videoPlayer_prepareCompleted(platform::VideoPlayer& /*player*/) {
  const PromotedGame* g = chosen();
  auto* v = _videoPlayer.get();
  if (!g || !v) return;
  // Preparing again (a loop restart) must not count the game twice.
  if (shown_) return;
  if (IsPingLink(g->impressionAndroid)) GetRequest(g->impressionAndroid);
  v->Play();
  shown_ = true;
  if (trackViewedGames) {
    platform::Settings::SetString(kViewedGamesKey, _viewedGames + std::to_string(g->listId));
    platform::Settings::Save();
  }
  onShown.Invoke();
}

void CrossPromo::OpenStorePage() {
  const PromotedGame* g = chosen();
  if (!g) return;
  if (IsPingLink(g->clickAndroid)) GetRequest(g->clickAndroid);
  // The id comes from the document: only a well-formed store id reaches the system.
  if (!platform::OpenUrl::IsValidStoreId(g->bundleId)) {
    platform::Log::Warn("cross promotion: store id refused: " + Printable(g->bundleId));
    return;
  }
  platform::OpenUrl::Open(storePagePrefix + g->bundleId);
}

void CrossPromo::ClearViewedGames() {
  platform::Settings::SetString(kViewedGamesKey, "");
  platform::Settings::Save();
}

void CrossPromo::GetRequest(const std::string& uri) {
  if (!IsPingLink(uri)) return;
  const std::string piece = uri.substr(uri.find_last_of('/') + 1);
  std::erase_if(pings_, [](const platform::HttpRequest& r) { return !r.pending(); });
  pings_.push_back(platform::Http::Get(
      uri,
      [piece](const platform::HttpResponse& r) {
        if (!r.ok()) {
          platform::Log::Info(Printable(piece) + ": Error: " + Printable(r.error));
        } else {
          platform::Log::Info(Printable(piece) + ":\nReceived: " + Printable(r.body));
        }
      },
      Bounded(timeoutSeconds, 64u << 10)));
}

}  // namespace game
