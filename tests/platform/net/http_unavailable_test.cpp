// Its own binary: the network module is chosen once per process, by the first request.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/net/http.h"

using namespace platform;

TEST(HttpWithoutItsModule, EveryRequestFailsWithTheReasonAndTheLogSaysItOnce) {
  // Has to come before the first request, which settles the module for the rest of the process.
  Http::UseModuleFilesForTesting({"/nonexistent/libplatform_net_curl.so"});
  // Opened before the first request too, so that the single log line falls inside the capture.
  LogCapture log;
  std::optional<HttpResponse> web, file, again;
  bool cancelledCalled = false;
  HttpRequest a = Http::Get("https://example.invalid/x", [&](const HttpResponse& r) { web = r; });
  HttpRequest b = Http::Get("file:///etc/hostname", [&](const HttpResponse& r) { file = r; });
  HttpRequest c = Http::Get("http://example.invalid/y", [&](const HttpResponse&) { cancelledCalled = true; });
  EXPECT_TRUE(a.pending());
  c.Cancel();
  // a and b still count as pending although they cannot succeed: their failure is held until Poll,
  // and c is already gone.
  EXPECT_EQ(Http::PendingCount(), 2u);
  Http::Poll();
  ASSERT_TRUE(web && file);
  for (const HttpResponse* r : {&*web, &*file}) {
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error.find("network unavailable: no module at /nonexistent/libplatform_net_curl.so"), std::string::npos)
        << r->error;
  }
  EXPECT_FALSE(cancelledCalled);
  EXPECT_FALSE(a.pending());
  EXPECT_EQ(Http::PendingCount(), 0u);

  // A later request gets the full reason again, while the log count stays at 1 across a, b and d.
  HttpRequest d = Http::Get("https://example.invalid/z", [&](const HttpResponse& r) { again = r; });
  Http::Poll();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->ok());
  EXPECT_EQ(log.Count("network unavailable"), 1);
}
