#pragma once
// The funnel a designer reads from the event logs: per level, how many players started it and
// finished it, how often they died on it, how long they took to finish it and the offers they
// took while on it. Each data folder is one player.

#include <map>
#include <string>
#include <vector>

namespace funnel {

struct LevelRow {
  int players = 0;        // players who started the level
  int completed = 0;      // players who finished it
  int starts = 0;         // runs started on it
  int deaths = 0;         // failed runs
  std::vector<double> secondsToFinish;  // per player: first start to first finish
  int rewardedVideos = 0;  // rewarded videos granted while on it
  int interstitials = 0;
};

struct Funnel {
  std::map<int, LevelRow> levels;
  int players = 0;
  int badLines = 0;  // lines that were no event (a torn last line, say)
  std::map<std::string, int> designEvents;
};

// Adds one player: the contents of their analytics.jsonl and attribution.jsonl.
void AddPlayer(Funnel& f, const std::string& analytics, const std::string& attribution);

std::string Format(const Funnel& f);

}  // namespace funnel
