#include "funnel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace funnel {

namespace {

struct Event {
  std::string time;  // ISO 8601 in UTC, which sorts as text
  unsigned long long seq = 0;
  nlohmann::json line;
  bool attribution = false;
};

double Seconds(const std::string& iso) {
  std::tm tm{};
  int ms = 0;
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d.%dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec,
                  &ms) < 6)
    return 0;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<double>(timegm(&tm)) + ms / 1000.0;
}

void Read(const std::string& text, bool attribution, std::vector<Event>& out, int& bad) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("time") || !j["time"].is_string()) {
      ++bad;
      continue;
    }
    Event e{j["time"].get<std::string>(), j.value("seq", 0ull), std::move(j), attribution};
    out.push_back(std::move(e));
  }
}

int LevelOf(const nlohmann::json& line) {
  if (!line.contains("level") || !line["level"].is_string()) return -1;
  const std::string& s = line["level"].get_ref<const std::string&>();
  if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::stoi(s);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

void AddPlayer(Funnel& f, const std::string& analytics, const std::string& attribution) {
  std::vector<Event> events;
  Read(analytics, false, events, f.badLines);
  Read(attribution, true, events, f.badLines);
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.time != b.time ? a.time < b.time : a.seq < b.seq;
  });
  ++f.players;
  std::set<int> started, completed;
  std::map<int, double> firstStart;
  int current = -1;
  for (const Event& e : events) {
    const std::string kind = e.line.value("event", "");
    if (e.attribution) {
      if (current < 0) continue;
      if (kind == "RV_watched") ++f.levels[current].rewardedVideos;
      if (kind == "interstitial_watched") ++f.levels[current].interstitials;
      continue;
    }
    if (kind == "design") {
      ++f.designEvents[e.line.value("name", "")];
      continue;
    }
    if (kind != "progression") continue;
    const int level = LevelOf(e.line);
    if (level < 0) continue;
    current = level;
    LevelRow& row = f.levels[level];
    const std::string status = e.line.value("status", "");
    if (status == "Start") {
      ++row.starts;
      if (started.insert(level).second) {
        ++row.players;
        firstStart[level] = Seconds(e.time);
      }
    } else if (status == "Fail") {
      ++row.deaths;
    } else if (status == "Complete" && completed.insert(level).second) {
      ++row.completed;
      if (firstStart.count(level)) row.secondsToFinish.push_back(Seconds(e.time) - firstStart[level]);
    }
  }
}

std::string Format(const Funnel& f) {
  std::ostringstream out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d player%s\n", f.players, f.players == 1 ? "" : "s");
  out << buf;
  out << "level  players  reached%  finished  runs  deaths  deaths/run  median s to finish  rewarded  interstitials\n";
  const int first = f.levels.empty() ? 0 : f.levels.begin()->second.players;
  for (const auto& [level, row] : f.levels) {
    const double reached = first > 0 ? 100.0 * row.players / first : 0.0;
    const double perRun = row.starts > 0 ? static_cast<double>(row.deaths) / row.starts : 0.0;
    std::snprintf(buf, sizeof buf, "%5d  %7d  %7.0f%%  %8d  %4d  %6d  %10.2f  %18.1f  %8d  %13d\n", level, row.players, reached,
                  row.completed, row.starts, row.deaths, perRun, Median(row.secondsToFinish), row.rewardedVideos,
                  row.interstitials);
    out << buf;
  }
  if (!f.designEvents.empty()) {
    out << "design events:";
    for (const auto& [name, count] : f.designEvents) out << " " << name << " x" << count;
    out << "\n";
  }
  if (f.badLines > 0) out << f.badLines << " line(s) were not events and were skipped\n";
  return out.str();
}

}  // namespace funnel
