#pragma once
// A looping clip of another of our games, picked from the cross-promotion server's waterfall for
// this game among those the player has not seen yet; a tap opens its store page. The shipped
// clip of a game is preferred over streaming it. Without a server address or a game name
// (the defaults) it shows nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/net/http.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_event.h"
#include "platform/video/video_player_component.h"
#include "services/cross_promo_document.h"

namespace game {

class CrossPromo : public platform::Component {
 public:
  std::shared_ptr<platform::render::RenderTexture> videoPlayerTexture;
  std::string thisGameName;
  std::string jsonUrl;  // base address + "/crosspromo/crosspromo.json"
  std::string clipUrl;  // base address + "/crosspromo/mp4/"
  // Shipped clips (paths in the asset folder), each named like the game it shows.
  std::vector<std::string> availableClips;
  bool trackViewedGames = true;
  // The store page of a game is this followed by its store id.
  std::string storePagePrefix = "market://details?id=";
  // A document, ping or clip slower than this is given up.
  double timeoutSeconds = 5;

  // Runs when the chosen game's clip starts playing (the tile shows then).
  platform::ui::UiEvent<> onShown;

  static constexpr const char* kViewedGamesKey = "ViewedGames";

  // Both addresses from one base address ("" leaves them empty).
  void SetServer(const std::string& baseUrl);

  void OnFirstActive() override;
  void OnDestroy() override;

  void AssignVideoPlayer();
  void ReadJson();
  void RemoveViewedGamesFromPool();
  bool TryGetOfflineClip(int pGameId);
  void LoadClipFromUrl(int pGameId);
  void PrepareClip(int pGameId);
  void OpenStorePage();
  void ClearViewedGames();
  void GetRequest(const std::string& uri);

  const std::vector<PromotedGame>& games() const { return _games; }
  // The chosen game, or nullptr before one is chosen.
  const PromotedGame* chosen() const;
  bool isShowing() const { return shown_; }

 private:
  void OnDocument(const platform::HttpResponse& response);
  void ChooseAndPlay();
  void _videoPlayer_prepareCompleted(platform::VideoPlayer& player);

  std::vector<PromotedGame> _games;
  int _gameId = -1;
  platform::Ref<platform::VideoPlayerComponent> _videoPlayer;
  std::string _viewedGames;
  platform::HttpRequest document_;
  std::vector<platform::HttpRequest> pings_;
  int prepareToken_ = 0;
  bool shown_ = false;
};

}  // namespace game
