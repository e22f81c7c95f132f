// Replays the stored runs of tests/golden/ and compares them with what they
// recorded, so that a change in behaviour shows even where every rule test
// stays green. VANTOR_UPDATE_GOLDEN=1 rewrites the files instead (see
// scripts/update-golden.sh); the commit that does so says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "game/rules.h"
#include "headless/headless_run.h"
#include "main/app.h"
#include "main/options.h"
#include "support/golden.h"

namespace {

namespace fs = std::filesystem;

// Hands every complete line written to it to a callback: a run of tens of
// thousands of ticks never has to sit in memory as one string.
class LineSink : public std::streambuf {
 public:
  // Sets no put area, so every character written reaches overflow or xsputn.
  explicit LineSink(std::function<void(const std::string&)> onLine) : onLine_(std::move(onLine)) {}

 protected:
  int_type overflow(int_type c) override {
    // EOF is a flush request, not a character; not_eof reports success without adding anything.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    // The callback gets the line without its newline; text after the last newline stays in line_
    // and is never handed on.
    if (c == '\n') {
      onLine_(line_);
      line_.clear();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // Each character goes through overflow so newlines are caught; the cast to unsigned char keeps
    // bytes above 127 from reading as EOF.
    for (std::streamsize i = 0; i < n; ++i) overflow(static_cast<unsigned char>(s[i]));
    return n;
  }

 private:
  std::function<void(const std::string&)> onLine_;
  std::string line_;
};

// 32-bit FNV-1a over the line's bytes and then a newline, so hashing line by line gives the same
// value as hashing the text with its newlines.
std::uint32_t Fnv1a(std::uint32_t h, const std::string& s) {
  for (const unsigned char c : s) h = (h ^ c) * 16777619u;
  return (h ^ '\n') * 16777619u;
}
constexpr std::uint32_t kFnvBasis = 2166136261u;

// What a run recorded: a hash for every window of `hashEvery` ticks and the
// whole trace line at every `fullEvery`-th tick.
struct Record {
  std::vector<std::string> args;
  int rules = 0;  // the rules version it was recorded under; 0: none said
  // 1 gives each tick its own hash.
  int hashEvery = 1;
  int fullEvery = 1000;
  // One hash per window in tick order; the last may cover a shorter window.
  std::vector<std::uint32_t> hashes;
  // Tick to its whole trace line.
  std::map<long long, std::string> full;
};

Record Replay(const std::vector<std::string>& args, int hashEvery, int fullEvery) {
  // The record is stamped with the rules version of the running game, not the stored one.
  Record r{args, game::kRulesVersion, hashEvery, fullEvery, {}, {}};
  std::vector<std::string> argv = golden::Argv(args);
  // --trace makes the run write one line per tick, which the sink counts as ticks.
  argv.push_back("--trace");
  std::string error;
  const auto options = app::ParseOptions(argv, error);
  EXPECT_TRUE(options) << error;
  // Without options there are no hashes, so the length check in the test fails.
  if (!options) return r;

  long long tick = 0;
  std::uint32_t h = kFnvBasis;
  LineSink sink([&](const std::string& line) {
    ++tick;
    h = Fnv1a(h, line);
    // Each window starts again from the basis, so windows are independent: with hashEvery 100,
    // hashes[0] covers ticks 1-100 and hashes[1] ticks 101-200.
    if (tick % hashEvery == 0) {
      r.hashes.push_back(h);
      h = kFnvBasis;
    }
    // Lines kept whole at multiples of fullEvery: with 1000, ticks 1000, 2000 and so on.
    if (tick % fullEvery == 0) r.full[tick] = line;
  });
  std::ostream out(&sink);
  std::ostringstream err;
  EXPECT_EQ(app::RunHeadless(app::HeadlessRunOf(*options), app::PlayerDialogs(), out, err), 0)
      << err.str();
  // A last, shorter window is hashed too: 250 ticks with hashEvery 100 give three hashes, the
  // third over ticks 201-250.
  if (tick % hashEvery != 0) r.hashes.push_back(h);
  return r;
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads "word rest" lines; blank, '#' and unknown lines are skipped, and a missing file gives a
// Record with no args, which the test rejects.
Record Load(const fs::path& path) {
  Record r;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // A line of one word has an empty rest.
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "args") {
      r.args = Words(rest);
    } else if (word == "rules") {
      r.rules = std::stoi(rest);
    } else if (word == "hash-every") {
      r.hashEvery = std::stoi(rest);
    } else if (word == "full-every") {
      r.fullEvery = std::stoi(rest);
    } else if (word == "h") {
      // An "h" line holds several hashes in hex; they append in order across lines.
      for (const std::string& x : Words(rest))
        r.hashes.push_back(static_cast<std::uint32_t>(std::stoul(x, nullptr, 16)));
    } else if (word == "f") {
      const std::size_t at = rest.find(' ');
      // An "f" line is the tick, a space, then the trace line verbatim.
      r.full[std::stoll(rest.substr(0, at))] = rest.substr(at + 1);
    }
  }
  return r;
}

void Save(const fs::path& path, const std::string& comment, const Record& r) {
  std::ofstream out(path);
  // The comment lines come first, as Header read them from the old file.
  out << comment;
  out << "args";
  for (const std::string& a : r.args) out << ' ' << a;
  // The rules version written is always the current game's, not the record's.
  out << "\nrules " << game::kRulesVersion << "\nhash-every " << r.hashEvery << "\nfull-every "
      << r.fullEvery << '\n';
  for (std::size_t i = 0; i < r.hashes.size(); ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", r.hashes[i]);
    // Twelve 8-digit hex hashes per "h" line: 30 hashes give lines of 12, 12 and 6.
    out << (i % 12 == 0 ? "h " : " ") << hex << (i % 12 == 11 ? "\n" : "");
  }
  // Ends a last line that holds fewer than twelve.
  if (r.hashes.size() % 12 != 0) out << '\n';
  // Ticks come out ascending, in the map's order.
  for (const auto& [tick, line] : r.full) out << "f " << tick << ' ' << line << '\n';
}

// The name of the field in which two trace lines first differ: the last
// "key": before the first differing character, with the entity it belongs to.
std::string FirstDifference(const std::string& want, const std::string& got) {
  // i is the length of the common prefix, so want[i] is the first character that differs.
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  const std::string head = want.substr(0, i);
  // The last `":` before the difference ends the key whose value holds it; the quote before that
  // begins the key.
  const std::size_t keyEnd = head.rfind("\":");
  const std::size_t keyStart = keyEnd == std::string::npos ? 0 : head.rfind('"', keyEnd - 1);
  std::string field =
      keyEnd == std::string::npos ? "?" : head.substr(keyStart + 1, keyEnd - keyStart - 1);
  const std::size_t entities = head.find("\"entities\":[");
  // Only a key that lies after the start of "entities" gets an entity index, so "tick" or "Score"
  // keep their plain name.
  if (entities != std::string::npos && keyStart > entities) {
    int index = -1;
    // Counting every '{' from the array's start makes the first entity 0: with
    // `[{"class":"TTor",...},{"class":"TOscoloc1",...,"DX":2.` two braces give entities[1].DX.
    for (std::size_t p = entities; p < head.size(); ++p)
      if (head[p] == '{') ++index;
    field = "entities[" + std::to_string(index) + "]." + field;
  }
  // Up to 40 characters from the first difference on each side; at the end of a string this is
  // empty.
  auto around = [i](const std::string& s) { return s.substr(i, 40); };
  return field + " (golden: ..." + around(want) + ", now: ..." + around(got) + ")";
}

std::string Header(const fs::path& path) {
  std::ifstream in(path);
  std::string header;
  // Only the leading '#' lines; the first other line ends the header, so Save keeps exactly the
  // comments at the top.
  for (std::string line; std::getline(in, line) && line.starts_with('#');) header += line + '\n';
  return header;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, ReplaysAsRecorded) {
  const fs::path path = golden::Dir() / (GetParam() + ".golden");
  const Record stored = Load(path);
  ASSERT_FALSE(stored.args.empty()) << path << " names no run";
  // The stored window sizes are reused so the new hashes cover the same ticks as the stored ones.
  const Record now = Replay(stored.args, stored.hashEvery, stored.fullEvery);

  if (golden::Updating()) {
    // The header is read before Save truncates the file.
    Save(path, Header(path), now);
    GTEST_SKIP() << "rewrote " << path;
  }

  // A run that comes to something else is another version of the rules:
  // replays recorded under the old one would no longer verify.
  const std::string rules =
      stored.rules == game::kRulesVersion
          ? "; the rules changed while their version stayed " + std::to_string(stored.rules) +
                ": raise kRulesVersion (src/game/rules.h), then rewrite the runs"
          : "; the runs are of rules " + std::to_string(stored.rules) + ", the game plays rules " +
                std::to_string(game::kRulesVersion) + ": rewrite them (scripts/update-golden.sh)";
  // A version mismatch is reported but the comparison still runs.
  EXPECT_EQ(stored.rules, game::kRulesVersion) << GetParam() << rules;
  // Fatal: with another number of windows the hashes cannot be matched one to one.
  ASSERT_EQ(now.hashes.size(), stored.hashes.size()) << "the run is of another length" << rules;
  for (std::size_t w = 0; w < stored.hashes.size(); ++w) {
    if (now.hashes[w] == stored.hashes[w]) continue;
    // Window w covers ticks w*hashEvery+1 to (w+1)*hashEvery: w = 2 with hashEvery 100 is ticks
    // 201-300.
    const long long first = static_cast<long long>(w) * stored.hashEvery + 1;
    const long long last = first + stored.hashEvery - 1;
    std::string field = "(no stored line after it differs)";
    // The first stored whole line at or after the window's start that differs now names the field;
    // it may lie in a later window.
    for (auto it = stored.full.lower_bound(first); it != stored.full.end(); ++it) {
      const auto nowLine = now.full.find(it->first);
      if (nowLine != now.full.end() && nowLine->second != it->second) {
        field = "at tick " + std::to_string(it->first) + ", " +
                FirstDifference(it->second, nowLine->second);
        break;
      }
    }
    // FAIL returns, so only the first differing window is reported.
    FAIL() << GetParam() << ": the trace first differs "
           << (first == last ? "at tick " + std::to_string(first)
                             : "in ticks " + std::to_string(first) + "-" + std::to_string(last))
           << "; first differing field " << field << rules;
  }
}

// The stems of all .golden files in the golden folder, sorted so the test order holds from one
// listing to the next.
std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(golden::Dir()))
    if (e.path().extension() == ".golden") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Stored, GoldenRun, ::testing::ValuesIn(GoldenNames()),
                         [](const auto& info) { return golden::TestName(info.param); });

TEST(GoldenDiffTest, NamesTheFieldAndEntity) {
  const std::string want =
      R"({"tick":5,"Score":10,"entities":[{"class":"TTor","X":1},{"class":"TOscoloc1","X":7,"DX":2.5}]})";
  std::string got = want;
  got.replace(got.find("2.5"), 3, "3.5");
  // The difference lies in the second entity's DX, so the name carries index 1.
  EXPECT_EQ(FirstDifference(want, got).substr(0, 14), "entities[1].DX");
  got = want;
  got.replace(got.find("10"), 2, "11");
  // Score lies before "entities", so no index is added.
  EXPECT_EQ(FirstDifference(want, got).substr(0, 5), "Score");
}

}  // namespace
