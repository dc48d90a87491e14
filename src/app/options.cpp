// Command-line parsing.
#include "app/options.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "rules/daily_deal.h"
#include "rules/deal_code.h"

namespace {
bool ParseInt(const char* s, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (!end || *end || end == s || v < lo || v > hi) return false;
  *out = v;
  return true;
}
}  // namespace

const char* const kExampleDealCode = "4XN3-TLFQ";

const char* UsageText() {
  return "usage: kelbrin [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--deal CODE] [--frames N]\n"
         "               [--daily YYYY-MM-DD] [--script FILE] [--screenshot PATH] [--dump-state PATH]\n"
         "               [--renderer auto|soft|gpu]\n"
         "               [--no-ads] [--ad-load-delay S] [--ad-fail] [--ad-video-seconds S]\n";
}

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char** v) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long long n = 0;
    if (a == "--headless") {
      o->headless = true;
    } else if (a == "--help" || a == "-h") {
      o->help = true;
    } else if (a == "--size") {
      if (!value(&v)) return false;
      const char* x = std::strchr(v, 'x');
      long long w = 0, h = 0;
      if (!x || !ParseInt(std::string(v, x).c_str(), 64, 8192, &w) || !ParseInt(x + 1, 64, 8192, &h)) {
        *error = "--size wants WxH between 64 and 8192, got " + std::string(v);
        return false;
      }
      o->width = static_cast<int>(w);
      o->height = static_cast<int>(h);
    } else if (a == "--data-dir") {
      if (!value(&v)) return false;
      // A file there would leave nothing saved: the folder is made at start only where nothing is.
      std::error_code ec;
      auto st = std::filesystem::status(v, ec);
      if (std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
        *error = std::string("--data-dir wants a folder, but ") + v + " is a file";
        return false;
      }
      o->dataDir = v;
    } else if (a == "--seed") {
      if (!value(&v)) return false;
      if (!ParseInt(v, 0, 4294967295LL, &n)) {
        *error = "--seed wants a non-negative integer";
        return false;
      }
      o->seed = static_cast<unsigned>(n);
    } else if (a == "--deal") {
      if (!value(&v)) return false;
      o->deal = rules::DecodeDealCode(v);
      if (!o->deal) {
        *error = std::string("--deal wants a deal code such as ") + kExampleDealCode + ", not " + v;
        return false;
      }
    } else if (a == "--daily") {
      if (!value(&v)) return false;
      auto d = rules::ParseDailyDate(v);
      if (!d) {
        *error = std::string("--daily wants a date such as 2027-01-03 (YYYY-MM-DD, from 1970 on), not ") + v;
        return false;
      }
      o->daily = rules::FormatDailyDate(*d);
    } else if (a == "--frames") {
      if (!value(&v)) return false;
      if (!ParseInt(v, 0, 100000000L, &n)) {
        *error = "--frames wants a non-negative integer";
        return false;
      }
      o->frames = static_cast<int>(n);
    } else if (a == "--script") {
      if (!value(&v)) return false;
      std::error_code ec;
      if (std::filesystem::is_directory(v, ec)) {
        *error = std::string("--script wants a file of commands, but ") + v + " is a folder";
        return false;
      }
      o->script = v;
    } else if (a == "--screenshot") {
      if (!value(&v)) return false;
      o->screenshot = v;
    } else if (a == "--no-ads") {
      o->noAds = true;
    } else if (a == "--ad-fail") {
      o->adFail = true;
    } else if (a == "--ad-load-delay" || a == "--ad-video-seconds") {
      if (!value(&v)) return false;
      char* end = nullptr;
      double d = std::strtod(v, &end);
      if (!end || *end || end == v || !(d >= 0 && d <= 3600)) {
        *error = a + " wants seconds between 0 and 3600";
        return false;
      }
      (a == "--ad-load-delay" ? o->adLoadDelay : o->adVideoSeconds) = d;
    } else if (a == "--renderer") {
      if (!value(&v)) return false;
      std::string r = v;
      if (r != "auto" && r != "soft" && r != "gpu") {
        *error = "--renderer wants auto, soft or gpu, got " + r;
        return false;
      }
      o->renderer = r;
    } else if (a == "--dump-state") {
      if (!value(&v)) return false;
      o->dumpState = v;
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}
