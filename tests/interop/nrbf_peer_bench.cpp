// Save and load of a full game record: our codec against the runtime's binary serialiser,
// timed in the same run by the C# peer (save_peer.cs beside this file, compiled here with mcs).
// The atomic replace is timed on its own: it is bounded by the disk's sync, not by the codec.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/nrbf/nrbf_reader.h"
#include "game/nrbf/record_codec.h"
#include "game/nrbf/save_file.h"
#include "support/peer_format.h"
#include "platform/storage/atomic_file.h"
#include "ratio.h"
#include "support/record_cases.h"
#include "support/run_process.h"

namespace fs = std::filesystem;

namespace {

void BM_NrbfEncode(benchmark::State& state) {
  const game::GameData record = testsupport::TypicalGameData();
  for (auto _ : state) {
    std::string bytes = game::Encode(record);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_NrbfEncode);

void BM_NrbfDecode(benchmark::State& state) {
  const std::string bytes = game::Encode(testsupport::TypicalGameData());
  for (auto _ : state) {
    auto decoded = game::Decode<game::GameData>(bytes);
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_NrbfDecode);

// The same file through the general reader and the name mapping, as a file in any other layout
// would go.
void BM_NrbfDecodeGeneral(benchmark::State& state) {
  const std::string bytes = game::Encode(testsupport::TypicalGameData());
  for (auto _ : state) {
    auto read = game::nrbf::Read(bytes);
    auto decoded = game::FromGraph<game::GameData>(read.graph);
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_NrbfDecodeGeneral);

void BM_NrbfSaveAtomic(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("quintaro-bench-save-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const game::GameData record = testsupport::TypicalGameData();
  for (auto _ : state) {
    if (!game::SaveRecord(dir / "gameSaveData.dat", record)) state.SkipWithError("save failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_NrbfSaveAtomic)->Unit(benchmark::kMicrosecond);

// ---- the runtime's serialiser, timed by the peer over many iterations ------------------------

struct PeerTimes {
  bool ok = false;
  double encodeNs = 0, decodeNs = 0;
  std::string error;
};

const PeerTimes& Peer() {
  static const PeerTimes times = [] {
    PeerTimes t;
    const fs::path dir = fs::temp_directory_path() / ("quintaro-bench-peer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto exe = (dir / "Assembly-CSharp.exe").string();
    auto built = testsupport::RunProcess({"mcs", "-nologo", "-out:" + exe, NRBF_PEER_SOURCE});
    if (built.exitCode != 0) {
      t.error = "cannot compile the C# peer (is mono-mcs installed?) " + built.err;
      fs::remove_all(dir);
      return t;
    }
    const auto cases = dir / "cases.txt";
    platform::WriteFileAtomic(cases, testsupport::Block("GameData", "full", testsupport::TypicalGameData()));
    auto run = testsupport::RunProcess({"mono", exe, "bench", "20000", cases.string()});
    fs::remove_all(dir);
    std::istringstream out(run.out);
    std::string key;
    double value;
    while (out >> key >> value) {
      if (key == "encode_ns") t.encodeNs = value;
      if (key == "decode_ns") t.decodeNs = value;
    }
    t.ok = run.exitCode == 0 && t.encodeNs > 0 && t.decodeNs > 0;
    if (!t.ok) t.error = "the C# peer did not report its times: " + run.err;
    return t;
  }();
  return times;
}

// Each reports the peer's measured time per operation as its own, so both codecs sit in one
// table and the ratio lines compare them.
void BM_DotNetEncode(benchmark::State& state) {
  const auto& t = Peer();
  if (!t.ok) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(t.encodeNs * 1e-9);
}
BENCHMARK(BM_DotNetEncode)->UseManualTime()->Iterations(1);

void BM_DotNetDecode(benchmark::State& state) {
  const auto& t = Peer();
  if (!t.ok) {
    state.SkipWithError(t.error.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(t.decodeNs * 1e-9);
}
BENCHMARK(BM_DotNetDecode)->UseManualTime()->Iterations(1);

QUINTARO_RATIO(nrbf-encode, "BM_NrbfEncode", "BM_DotNetEncode/iterations:1/manual_time");
QUINTARO_RATIO(nrbf-decode, "BM_NrbfDecode", "BM_DotNetDecode/iterations:1/manual_time");

}  // namespace
