#pragma once
// A component that writes every hook it receives into a shared log, for order tests.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace testing_support {

struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& s) { calls.push_back(s); }
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& c : calls) n += c == s;
    return n;
  }
};

class Recorder : public platform::Component {
 public:
  CallLog* log = nullptr;
  std::string id;
  void OnCreate() override { log->Add(id + ".create"); }
  void OnEnable() override { log->Add(id + ".enable"); }
  void OnDisable() override { log->Add(id + ".disable"); }
  void OnFirstActive() override { log->Add(id + ".first"); }
  void OnFrame() override { log->Add(id + ".frame"); }
  void OnPhysicsStep() override { log->Add(id + ".step"); }
  void OnDestroy() override { log->Add(id + ".destroy"); }
};

// Inside a construction scope, so the fields are set before OnCreate, as a template would.
inline Recorder& AddRecorder(platform::Object& o, CallLog& log, std::string id) {
  auto& engine = platform::Engine::Current();
  engine.BeginConstruction();
  auto& r = o.AddComponent<Recorder>();
  r.log = &log;
  r.id = std::move(id);
  engine.EndConstruction();
  return r;
}

}  // namespace testing_support
