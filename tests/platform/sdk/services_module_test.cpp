/*
 * Checks that an app with the services module installed completes a web request while its frames
 * run, by fetching a local file and stepping until the callback has stored the response.
 */
#include "platform/sdk/services_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/app/test_app.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/net/http.h"

using namespace platform;

namespace {

TestAppOptions WithServices() {
  TestAppOptions o;
  o.setup = [](Engine& e) { ServicesModule::Install(e); };
  return o;
}

}  // namespace

TEST(ServicesModule, DeliversWebRequestsInsideFrames) {
  const auto path = std::filesystem::temp_directory_path() / ("quintaro-module-" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the request reads it.
  std::ofstream(path) << "document";
  // Declared before the app and the request so that it outlives both, as the callback writes to it
  // by reference.
  std::optional<HttpResponse> got;
  TestApp app([] {}, WithServices());
  auto request = Http::Get("file://" + path.string(), [&](const HttpResponse& r) { got = r; });
  EXPECT_TRUE(app.StepUntil([&] { return got.has_value(); }, 300));
  std::filesystem::remove(path);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->body, "document");
}
