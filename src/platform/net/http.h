#pragma once
// Web GET through libcurl's multi interface. Transfers advance only inside Http::Poll(), which
// the main loop calls once per frame, so every callback runs on the main thread and never
// inside another engine call.
//
// A request is owned by its HttpRequest handle: when the handle is destroyed or cancelled the
// transfer stops and the callback is never called. A component that keeps the handle as a
// member therefore cancels its requests when it goes. Detach() lets a request finish on its own.
//
// Only http, https and file addresses are fetched; TLS peers are always verified. libcurl lives in
// a module loaded with the first request; when it cannot load, every request fails with the
// reason, and the log says so once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HttpResponse {
  long status = 0;    // HTTP status; 0 for file addresses and when no response arrived
  std::string body;   // what arrived, also for error statuses
  std::string error;  // empty on success; transport error text or "HTTP <status>"
  bool ok() const { return error.empty(); }
};

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{20000};
  std::size_t maxBodyBytes = 8u << 20;  // documents; larger bodies fail with an error
};

class HttpRequest {
 public:
  HttpRequest() = default;
  ~HttpRequest() { Cancel(); }
  HttpRequest(HttpRequest&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Stops the transfer; its callback will not run. No effect once delivered.
  void Cancel();
  // Gives up ownership: the request runs to completion and delivers its callback.
  void Detach() { id_ = 0; }
  // True until the callback has run or the request was cancelled.
  bool pending() const;

 private:
  friend class Http;
  explicit HttpRequest(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Starts a GET. Even a refused address reports through the callback, at the next Poll().
  [[nodiscard]] static HttpRequest Get(std::string_view url, Callback callback, const HttpOptions& options = {});
  // Advances all transfers without blocking and runs the callbacks of the finished ones.
  static void Poll();
  static std::size_t PendingCount();
  // Drops every request without calling back (scene unload, shutdown).
  static void CancelAll();

  // The check Get applies: the scheme is one of http, https, file (any case).
  static bool IsFetchableAddress(std::string_view url);

  // Where the libcurl module is looked for; takes effect only before the first request.
  static void UseModuleFilesForTesting(std::vector<std::string> files);
};

}  // namespace platform
