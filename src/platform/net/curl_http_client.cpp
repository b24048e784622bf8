// The network module: the only code that links libcurl, loaded by Http with the first request.
#include <curl/curl.h>
#include <sys/stat.h>

#include <cerrno>

#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/net/http_client.h"

namespace platform {
namespace {

// Longer addresses are not documents we ask for; refusing them bounds what reaches libcurl.
constexpr std::size_t kMaxUrlLength = 8192;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A file address may name only a regular file (or nothing, which the transfer reports): reading
// a FIFO or a device would block the transfer, and with it the main thread, for ever.
bool IsRegularFileAddress(std::string_view url) {
  std::string_view rest = url.substr(url.find("://") + 3);
  if (Lower(rest.substr(0, 9)) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return false;  // another host's file
  int length = 0;
  // Percent escapes are decoded so that stat sees the real name, with "%20" as a space. The buffer
  // is allocated by libcurl and has to go back through curl_free.
  char* decoded = curl_easy_unescape(nullptr, rest.data(), static_cast<int>(rest.size()), &length);
  if (!decoded) return false;
  const std::string path(decoded, static_cast<std::size_t>(length));
  curl_free(decoded);
  struct stat st {};
  // stat follows symbolic links, so a link is judged by its target. Failures other than a missing
  // file refuse the address.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// One request, from Start until it is delivered or cancelled. It lives behind a unique_ptr because
// libcurl holds pointers to it and to errorBuffer, which must stay put when the map rehashes.
struct Transfer {
  CURL* easy = nullptr;  // null for a request refused before it started
  Http::Callback callback;
  std::string body;
  std::size_t maxBody = 0;
  bool tooLarge = false;
  bool finished = false;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Runs its requests on one multi handle that moves forward only when Poll is called. transfers_
// owns each request until delivery or cancellation, and ready_ lists the finished ids still to be
// delivered. Callbacks run inside Poll and not inside Start, even for a request refused at once.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  ~CurlHttpClient() override {
    // The easy handles have to leave the multi handle before it is cleaned up.
    CancelAll();
    curl_multi_cleanup(multi_);
  }

  std::uint64_t Start(std::string_view url, Http::Callback cb, const HttpOptions& options) override {
    // Counting starts at 1 because HttpRequest uses 0 for "no request".
    const std::uint64_t id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->callback = std::move(cb);
    t->maxBody = options.maxBodyBytes;
    Transfer& tr = *t;
    // Stored before the checks, so a refused request is pending and gets its callback like the
    // others.
    transfers_.emplace(id, std::move(t));

    if (url.size() > kMaxUrlLength) return Refuse(id, tr, "address too long");
    const std::string scheme = AddressScheme(url);
    if (!IsFetchableScheme(scheme)) {
      return Refuse(id, tr, "refused address scheme '" + scheme + "' (only http, https and file are fetched)");
    }
    if (scheme == "file" && !IsRegularFileAddress(url)) return Refuse(id, tr, "not a regular file");
    CURL* e = curl_easy_init();
    if (!e) return Refuse(id, tr, "cannot create a transfer");
    tr.easy = e;
    // A string_view need not end in a null character. libcurl copies the address, so this string
    // may go when Start returns.
    const std::string u(url);
    curl_easy_setopt(e, CURLOPT_URL, u.c_str());
    // Lets Poll find the request again from the finished handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect must not turn a web address into a local file read.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Stops a transfer whose announced size is over the limit; Write counts the bytes that really
    // arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, tr.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttpClient::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &tr);
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      // This handle never joined the multi handle, so it is cleaned up directly; the null keeps
      // Release from touching it later.
      curl_easy_cleanup(e);
      tr.easy = nullptr;
      return Refuse(id, tr, "cannot queue the transfer");
    }
    return id;
  }

  // Drops the request without calling its callback. The id of a refused request may remain in
  // ready_, where Poll fails to find it and moves on.
  void Cancel(std::uint64_t id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Release(*it->second);
    transfers_.erase(it);
  }

  bool Pending(std::uint64_t id) const override { return transfers_.count(id) != 0; }
  std::size_t Count() const override { return transfers_.size(); }

  void CancelAll() override {
    for (auto& [id, t] : transfers_) Release(*t);
    transfers_.clear();
    ready_.clear();
  }

  void Poll() override {
    if (transfers_.empty()) return;  // an idle frame costs nothing
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv));
      auto it = transfers_.find(id);
      if (it == transfers_.end()) continue;
      // The result is passed by value because Finish removes the handle, after which msg must not
      // be read.
      Finish(*it->second, msg->data.result);
      ready_.push_back(id);
    }
    // Callbacks may start or cancel requests, so deliver from a snapshot and look each up again.
    std::vector<std::uint64_t> deliver;
    // A request refused during a callback lands in the emptied ready_ and waits for the next Poll.
    deliver.swap(ready_);
    for (auto id : deliver) {
      auto it = transfers_.find(id);
      if (it == transfers_.end()) continue;  // cancelled by an earlier callback
      // Taken out of the map before the call, so the response outlives a callback that cancels
      // everything, and the request no longer counts as pending.
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      if (t->callback) t->callback(t->response);
    }
  }

 private:
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // With a limit of 10 and 8 bytes held, 2 more are accepted and 3 more abort.
    if (t->body.size() + n > t->maxBody) {
      t->tooLarge = true;
      return 0;  // aborts the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  // Ends a request that has no running transfer; the next Poll delivers the error.
  std::uint64_t Refuse(std::uint64_t id, Transfer& t, std::string error) {
    t.finished = true;
    t.response.error = std::move(error);
    ready_.push_back(id);
    return id;
  }

  void Finish(Transfer& t, CURLcode code) {
    t.finished = true;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    t.response.body = std::move(t.body);
    // Tested first, since a body cut off by Write would otherwise be reported as a plain write
    // error. A status of 400 or more keeps its body beside the error text.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      t.response.error = "response larger than " + std::to_string(t.maxBody) + " bytes";
      t.response.body.clear();
    } else if (code != CURLE_OK) {
      t.response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (t.response.status >= 400) {
      t.response.error = "HTTP " + std::to_string(t.response.status);
    }
    Release(t);
  }

  // Removal from the multi handle must come before the cleanup. The null check makes a second
  // call, or one for a refused request, do nothing.
  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  CURLM* multi_ = nullptr;
  std::uint64_t nextId_ = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::uint64_t> ready_;
};

}  // namespace
}  // namespace platform

// The C linkage keeps the name unmangled, so it can be looked up as a symbol. A version mismatch
// or a failed allocation gives null; otherwise the caller owns the client.
extern "C" __attribute__((visibility("default"))) platform::HttpClient* platform_create_http_client(int interfaceVersion) {
  if (interfaceVersion != platform::HttpClient::kInterfaceVersion) return nullptr;
  return new (std::nothrow) platform::CurlHttpClient();
}
