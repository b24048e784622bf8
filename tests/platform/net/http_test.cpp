/*
 * Runs the HTTP client against a small local server and local files. Requests make progress and
 * deliver their callbacks only while Http::Poll is called, so PumpUntil stands in for the frame
 * loop and Fetch wraps one whole request in it. Pending requests are shared by the whole process,
 * which is why the fixture cancels them all after each test.
 */
#include "platform/net/http.h"

#include "support/fifo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "local_http_server.h"

using namespace platform;
using namespace std::chrono;
using testing_support::LocalHttpServer;

namespace {

// Pumps Http::Poll as a frame loop would, until `done` or the time limit.
template <class Pred>
bool PumpUntil(Pred done, milliseconds limit = milliseconds(10000)) {
  // The condition is tested before the clock, so one that already holds succeeds without a poll.
  const auto end = steady_clock::now() + limit;
  while (!done()) {
    if (steady_clock::now() > end) return false;
    Http::Poll();
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

std::optional<HttpResponse> Fetch(const std::string& url, const HttpOptions& options = {}) {
  std::optional<HttpResponse> result;
  // The callback writes to result by reference. If the pump gives up, request is destroyed before
  // result, since locals go in reverse order, and that cancels the callback before its target is
  // gone.
  auto request = Http::Get(url, [&](const HttpResponse& r) { result = r; }, options);
  if (!PumpUntil([&] { return result.has_value(); })) return std::nullopt;
  return result;
}

class HttpTest : public ::testing::Test {
 protected:
  LocalHttpServer server;
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its server.
  void SetUp() override { ASSERT_TRUE(server.running()) << "test server did not start"; }
  void TearDown() override {
    Http::CancelAll();
    EXPECT_EQ(Http::PendingCount(), 0u);
  }
};

}  // namespace

TEST_F(HttpTest, ResponsesAndFailures) {
  // The body limit is 8 << 20 = 8388608 bytes; one byte more, 8388609, must fail. That failure
  // still carries status 200, so ok() says more than the status does.
  const std::string capPlusOne = std::to_string((8u << 20) + 1);
  const std::string cap = std::to_string(8u << 20);
  struct Case {
    std::string url;
    long status;
    bool ok;
    std::string bodyOrError;  // body prefix when ok, error fragment otherwise
  } cases[] = {
      {server.Url("/text"), 200, true, "hello from the test server"},
      {server.Url("/missing"), 404, false, "HTTP 404"},
      {server.Url("/bytes/" + cap), 200, true, "xxxx"},
      {server.Url("/bytes/" + capPlusOne), 200, false, "larger than"},
      {server.Url("/stream/" + capPlusOne), 200, false, "larger than"},
      {"ftp://127.0.0.1/file", 0, false, "refused address scheme 'ftp'"},
      {"javascript:alert(1)", 0, false, "refused address scheme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = Fetch(c.url);
    ASSERT_TRUE(r.has_value()) << "no completion";
    EXPECT_EQ(r->ok(), c.ok) << r->error;
    if (c.ok) {
      EXPECT_EQ(r->body.rfind(c.bodyOrError, 0), 0u);
    } else {
      EXPECT_NE(r->error.find(c.bodyOrError), std::string::npos) << r->error;
    }
    // 0 marks the addresses refused before any server could answer; their status is not compared.
    if (c.status) {
      EXPECT_EQ(r->status, c.status);
    }
  }
  // The exact cap still arrives whole; the 404 keeps its body for the caller's log.
  EXPECT_EQ(Fetch(server.Url("/bytes/" + cap))->body.size(), std::size_t{8u << 20});
  EXPECT_EQ(Fetch(server.Url("/missing"))->body, "not here");
}

TEST_F(HttpTest, RedirectCannotReachLocalFiles) {
  auto r = Fetch(server.Url("/redirect-file"));
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok());
  EXPECT_TRUE(r->body.empty());
  // Leaves out the first letter so that either capitalisation matches.
  EXPECT_NE(r->error.find("rotocol"), std::string::npos) << r->error;
}

TEST_F(HttpTest, FileAddressesAreRead) {
  const auto path = std::filesystem::temp_directory_path() / ("quintaro-http-" + std::to_string(getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // fetch.
  std::ofstream(path) << "{\"items\": []}";
  auto r = Fetch("file://" + path.string());
  // Removed before the assertions, as a fatal one would return early and leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->body, "{\"items\": []}");
}

// A FIFO (or a device) named by a file address is refused before the transfer starts; reading
// it would block the main thread.
TEST_F(HttpTest, FileAddressOfAFifoIsRefusedWithoutBlocking) {
  const auto path = std::filesystem::temp_directory_path() / ("quintaro-http-fifo-" + std::to_string(getpid()));
  testsupport::Fifo fifo(path);
  std::optional<HttpResponse> r;
  EXPECT_TRUE(testsupport::ReturnsDespiteFifo(path, [&] { r = Fetch("file://" + path.string()); }));
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("not a regular file"), std::string::npos) << r->error;
}

TEST_F(HttpTest, ServerThatNeverAnswersTimesOut) {
  HttpOptions quick;
  quick.totalTimeout = milliseconds(300);
  const auto start = steady_clock::now();
  auto r = Fetch(server.Url("/hang"), quick);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok());
  EXPECT_NE(r->error.find("imed out"), std::string::npos) << r->error;
  // Half of PumpUntil's 10 s limit, so the request's own 300 ms timeout has to be what ended the
  // wait.
  EXPECT_LT(steady_clock::now() - start, seconds(5));
}

TEST_F(HttpTest, CallbacksRunOnlyInsidePollAndNeverAfterCancel) {
  int calls = 0;
  auto refused = Http::Get("gopher://x", [&](const HttpResponse&) { ++calls; });
  EXPECT_EQ(calls, 0) << "a refusal must arrive through Poll, like any completion";

  auto cancelled = Http::Get(server.Url("/text"), [&](const HttpResponse&) { calls += 100; });
  cancelled.Cancel();
  {
    // Dropping the owning handle cancels too: an owner that goes takes its request along.
    auto dropped = Http::Get(server.Url("/text"), [&](const HttpResponse&) { calls += 100; });
  }
  // A callback may start the next request.
  std::optional<HttpResponse> chained;
  // Lives outside the callback: a handle local to it would be dropped on return and cancel the
  // chained request.
  HttpRequest second;
  auto first = Http::Get(server.Url("/text"), [&](const HttpResponse&) {
    second = Http::Get(server.Url("/missing"), [&](const HttpResponse& r) { chained = r; });
  });
  ASSERT_TRUE(PumpUntil([&] { return chained.has_value(); }));
  EXPECT_EQ(chained->status, 404);
  // The refusal adds 1 and each cancelled request would add 100, so 1 means one refusal delivered
  // and neither of the others.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(first.pending());
  EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpTest, DetachedRequestStillDelivers) {
  std::optional<HttpResponse> r;
  // Without Detach the temporary handle would die at the end of this statement and cancel the
  // request.
  Http::Get(server.Url("/text"), [&](const HttpResponse& resp) { r = resp; }).Detach();
  ASSERT_TRUE(PumpUntil([&] { return r.has_value(); }));
  EXPECT_TRUE(r->ok());
}
