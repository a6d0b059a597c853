// zerka3-gen: makes a local data service folder, or checks one.
//   zerka3-gen --out DIR [--seed N] [--years N] [--start YYYYMMDD] [--end YYYYMMDD]
//              [--recent-odds] [--no-realtime] [--second-service DIR]
//   zerka3-gen --check DIR

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "check.h"
#include "service.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: zerka3-gen --out DIR [--seed N] [--years N] [--start YYYYMMDD] [--end YYYYMMDD]\n"
               "                  [--recent-odds] [--no-realtime] [--second-service DIR]\n"
               "       zerka3-gen --check DIR\n");
}

// The local calendar date through the POSIX localtime_r; it is the default end of the span.
zk::gen::Date Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return zk::gen::Date::FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// True only when strtoll read at least one character (end != s) and nothing follows it, so "12x"
// and "" fail.
bool ParseNumber(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zk::gen;
  ServiceOptions o;
  // Like the real service, every race with a sale has its final odds of every bet type.
  o.fullOdds = true;
  std::string check, start, end;
  long long years = 2;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it; a flag in last place exits with status 2 at
    // once.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zerka3-gen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    long long n = 0;
    if (a == "--out") {
      o.out = value();
    } else if (a == "--check") {
      check = value();
    } else if (a == "--seed") {
      // The comma expression prints the usage, then returns 2; negative seeds are refused before
      // the cast to unsigned.
      if (!ParseNumber(value(), n) || n < 0) return Usage(), 2;
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--years") {
      if (!ParseNumber(value(), years) || years < 1 || years > 40) return Usage(), 2;
    } else if (a == "--start") {
      start = value();
    } else if (a == "--end") {
      end = value();
    } else if (a == "--full-odds") {
      o.fullOdds = true;  // the default; kept so that older scripts still run
    } else if (a == "--recent-odds") {
      o.fullOdds = false;
    } else if (a == "--no-realtime") {
      o.realtime = false;
    } else if (a == "--second-service") {
      o.secondService = value();
    } else {
      Usage();
      return 2;
    }
  }
  // A check ignores every generation flag, even --out; status 1 means at least one problem was
  // reported.
  if (!check.empty()) {
    CheckReport r = CheckService(check);
    for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
    const RaceShapes& sh = r.shapes;
    if (sh.races > 0) {
      std::printf("%d flat races: %.1f%% won by the fastest last 600 m, %.1f%% by a runner 1st to 3rd at the last corner "
                  "(1st %d, 2nd %d, 3rd %d, later %d), rank correlation last corner to finish %.2f\n",
                  sh.races, 100 * sh.FastestLastShare(), 100 * sh.WinnersInFront(), sh.winnerCorner[0], sh.winnerCorner[1],
                  sh.winnerCorner[2], sh.winnerCorner[3], sh.rankCorrelation);
    }
    std::printf("%lld files, %lld records checked: %s\n", r.files, r.records,
                r.count == 0 ? "no problems" : (std::to_string(r.count) + " problems").c_str());
    return r.problems.empty() ? 0 : 1;
  }
  if (o.out.empty()) {
    Usage();
    return 2;
  }
  // The end is settled first because the default start is derived from it.
  o.end = Today();
  if (!end.empty() && !Date::Parse(end, o.end)) {
    std::fprintf(stderr, "zerka3-gen: not a date: %s\n", end.c_str());
    return 2;
  }
  // The day is clamped to 28 so the same day years earlier exists, then one day is added: an end
  // of 20240229 and two years give 20220228 + 1 = 20220301.
  o.start = Date::FromYmd(o.end.Year() - static_cast<int>(years), o.end.Month(), std::min(o.end.Day(), 28)) + 1;
  if (!start.empty() && !Date::Parse(start, o.start)) {
    std::fprintf(stderr, "zerka3-gen: not a date: %s\n", start.c_str());
    return 2;
  }
  // Any std::exception from generation ends with status 1 and its message; the timing covers only
  // GenerateService.
  try {
    auto t0 = std::chrono::steady_clock::now();
    ServiceSummary s = GenerateService(o);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %lld races, %lld files, %.1f MB in %.1f s\n", o.out.c_str(), s.races, s.files,
                static_cast<double>(s.bytes) / 1e6, secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zerka3-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
