#pragma once
// What Http forwards to: the libcurl client, which lives in a module (libplatform_net_curl.so)
// loaded with the first request, so a run that fetches nothing never maps libcurl and its TLS
// libraries. Engine-internal; games use http.h.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/http.h"

namespace platform {

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Returns the request's id; even a refused request reports through its callback, in Poll.
  virtual std::uint64_t Start(std::string_view url, Http::Callback callback, const HttpOptions& options) = 0;
  virtual void Cancel(std::uint64_t id) = 0;
  virtual bool Pending(std::uint64_t id) const = 0;
  virtual std::size_t Count() const = 0;
  virtual void Poll() = 0;
  virtual void CancelAll() = 0;

  // Bumped whenever this class changes, so a module from another build is refused, not called.
  static constexpr int kInterfaceVersion = 1;
  // The symbol the module exports: returns a new client, or nullptr for another interface version.
  using Factory = HttpClient* (*)(int interfaceVersion);
  static constexpr const char* kFactorySymbol = "platform_create_http_client";
};

// The scheme of an address, lower case; empty when there is none.
inline std::string AddressScheme(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

inline bool IsFetchableScheme(const std::string& scheme) { return scheme == "http" || scheme == "https" || scheme == "file"; }

}  // namespace platform
