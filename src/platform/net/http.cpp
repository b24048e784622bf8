#include "platform/net/http.h"

#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/shared_module.h"
#include "platform/net/http_client.h"

#ifndef NET_CURL_MODULE_FILE
#error "the build names the network module"
#endif

namespace platform {
namespace {

// Stands in when the network module cannot be loaded: every request fails, through its callback
// as any failed request does, with the reason.
class UnavailableClient final : public HttpClient {
 public:
  explicit UnavailableClient(std::string reason) : reason_(std::move(reason)) {}

  std::uint64_t Start(std::string_view, Http::Callback callback, const HttpOptions&) override {
    refused_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void Cancel(std::uint64_t id) override {
    std::erase_if(refused_, [id](const Refused& r) { return r.id == id; });
  }
  bool Pending(std::uint64_t id) const override {
    return std::any_of(refused_.begin(), refused_.end(), [id](const Refused& r) { return r.id == id; });
  }
  std::size_t Count() const override { return refused_.size(); }
  void CancelAll() override { refused_.clear(); }
  void Poll() override {
    // Callbacks may start or cancel requests: deliver from a snapshot and look each up again.
    std::vector<std::uint64_t> ids;
    for (const Refused& r : refused_) ids.push_back(r.id);
    for (std::uint64_t id : ids) {
      auto it = std::find_if(refused_.begin(), refused_.end(), [id](const Refused& r) { return r.id == id; });
      if (it == refused_.end()) continue;
      Http::Callback callback = std::move(it->callback);
      refused_.erase(it);
      HttpResponse response;
      response.error = reason_;
      if (callback) callback(response);
    }
  }

 private:
  struct Refused {
    std::uint64_t id;
    Http::Callback callback;
  };
  std::string reason_;
  std::vector<Refused> refused_;
  std::uint64_t nextId_ = 1;
};

std::vector<std::string>& ModuleFiles() {
  static std::vector<std::string> files = SharedModule::BesideTheExecutableThen(NET_CURL_MODULE_FILE);
  return files;
}

// Made by the first request: loading libcurl maps a dozen libraries and starting it sets up its
// TLS library (a few MB of tables), which a run that never fetches anything should not pay for.
// Until then there is nothing to poll.
std::unique_ptr<HttpClient>& ClientSlot() {
  static std::unique_ptr<HttpClient> client;
  return client;
}
HttpClient& TheClient() {
  std::unique_ptr<HttpClient>& client = ClientSlot();
  if (client) return *client;
  static SharedModule module(ModuleFiles());
  std::string error;
  if (auto factory = reinterpret_cast<HttpClient::Factory>(module.Symbol(HttpClient::kFactorySymbol, error))) {
    client.reset(factory(HttpClient::kInterfaceVersion));
    if (!client) error = "the network module is from another build";
  }
  if (!client) {
    Log::Warn("network unavailable: " + error);
    client = std::make_unique<UnavailableClient>("network unavailable: " + error);
  }
  return *client;
}
HttpClient* ExistingClient() { return ClientSlot().get(); }

}  // namespace

void Http::UseModuleFilesForTesting(std::vector<std::string> files) { ModuleFiles() = std::move(files); }

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    Cancel();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void HttpRequest::Cancel() {
  if (id_ == 0) return;
  if (HttpClient* client = ExistingClient()) client->Cancel(id_);
  id_ = 0;
}

bool HttpRequest::pending() const {
  const HttpClient* client = ExistingClient();
  return id_ != 0 && client && client->Pending(id_);
}

HttpRequest Http::Get(std::string_view url, Callback callback, const HttpOptions& options) {
  return HttpRequest(TheClient().Start(url, std::move(callback), options));
}

void Http::Poll() {
  if (HttpClient* client = ExistingClient()) client->Poll();
}
std::size_t Http::PendingCount() {
  const HttpClient* client = ExistingClient();
  return client ? client->Count() : 0;
}
void Http::CancelAll() {
  if (HttpClient* client = ExistingClient()) client->CancelAll();
}

bool Http::IsFetchableAddress(std::string_view url) { return IsFetchableScheme(AddressScheme(url)); }

}  // namespace platform
