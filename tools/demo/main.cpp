// quintaro-demo: opens the window on the demo scene, or with --screenshot FILE renders it
// offscreen and writes a PNG after --frames frames.

#include <cstdio>

#include "demo_runner.h"
#include "platform/app/options.h"

int main(int argc, char** argv) {
  const platform::AppOptions options = platform::ParseAppOptions(argc, argv);
  if (!options.error.empty() || options.help) {
    std::fprintf(stderr, "%s%s\n", options.error.empty() ? "" : (options.error + "\n").c_str(),
                 platform::AppOptionsUsage());
    return options.help ? 0 : 2;
  }
  return demo::Run(options);
}
