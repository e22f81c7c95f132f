/*
 * Reads and writes the replay text format. ParseReplay checks the header lines in a fixed order,
 * then ParseBody reads tick lines until the end line. A ReplayError passes through unchanged, and
 * any other std::runtime_error becomes a Damaged one. ReplayWriter appends the same lines as a
 * game runs, and WriteReplay puts a whole Replay back into tick order.
 */
#include "replay/replay.h"

#include <climits>
#include <optional>

#include "game/rules.h"
#include "platform/key_codes.h"
#include "util/quote.h"
#include "util/whole_number.h"

namespace app {
namespace {

constexpr const char* kMagic = "vantor-replay";
// Far above any level, below anything that would overflow.
constexpr int kMaxLevel = 1000;

// Reads a word as a whole number from min to max. On failure the reader's Fail gets the value's
// description followed by WholeNumber's reason.
template <typename T>
T Number(const ScriptReader& reader, const std::string& word, const char* what, T min, T max) {
  std::string why;
  const std::optional<T> n = WholeNumber(word, min, max, why);
  if (!n) reader.Fail(std::string(what) + " " + why);
  return *n;
}

void ExpectWords(const ScriptReader& reader, const std::vector<std::string>& words,
                 std::size_t count, const char* form) {
  if (words.size() != count) reader.Fail(std::string("expected '") + form + "'");
}

// The caller has already matched word 0 as "end"; here the line's length and its three numbers are
// checked.
Replay::Result ParseEnd(const ScriptReader& reader, const std::vector<std::string>& words) {
  ExpectWords(reader, words, 4, "end SCORE LEVEL TICKS");
  Replay::Result r;
  r.score = Number(reader, words[1], "the score", 0, INT_MAX);
  r.level = Number(reader, words[2], "the level", 1, kMaxLevel);
  r.ticks = Number(reader, words[3], "the tick count", 0LL, Replay::kMaxTicks);
  return r;
}

// The lines that follow the header, up to and with the end line.
void ParseBody(ScriptReader& reader, Replay& replay) {
  // The tick of the latest body line. Ticks may repeat but never go down.
  long long last = 0;
  for (std::vector<std::string> words; reader.Next(words);) {
    if (words[0] == "end") {
      // One tick past the end is allowed only without keys. With end ticks 50, a paint or seed
      // line at 51 passes, but a key at 51 or any line at 52 fails.
      replay.claim = ParseEnd(reader, words);
      // A game left between ticks may have repainted once more after the last.
      if (last > replay.claim.ticks + 1 ||
          (last > replay.claim.ticks && replay.keys.All().contains(last)))
        reader.Fail("tick " + std::to_string(last) + " lies past the end, tick " +
                    std::to_string(replay.claim.ticks));
      // The end line must be the file's last line that the reader returns.
      if (reader.Next(words)) reader.Fail("a line after the end line");
      return;
    }
    const long long tick = reader.Tick(words, 0);
    // An equal tick passes, since one tick can hold several lines.
    if (tick < last)
      reader.Fail("tick " + std::to_string(tick) + " comes after tick " + std::to_string(last));
    if (tick > Replay::kMaxTicks)
      reader.Fail("tick " + std::to_string(tick) + " lies past the longest replay, " +
                  std::to_string(Replay::kMaxTicks));
    last = tick;
    if (words.size() >= 2 && words[1] == "paint") {
      ExpectWords(reader, words, 2, "TICK paint");
      // Tick 0 is the window's creation, before any repaint.
      if (tick == 0) reader.Fail("repaints begin at tick 1");
      // Checked before the push, so exactly kMaxPaints repaints are taken and one more fails.
      if (replay.paints.size() == Replay::kMaxPaints)
        reader.Fail("more than " + std::to_string(Replay::kMaxPaints) + " repaints");
      replay.paints.push_back(tick);
      continue;
    }
    // Seeds alone may sit at tick 0, where a game's first seed goes.
    if (words.size() >= 2 && words[1] == "seed") {
      ExpectWords(reader, words, 3, "TICK seed VALUE");
      replay.seeds.push_back(
          {tick, Number(reader, words[2], "the seed", std::uint32_t{0}, UINT32_MAX)});
      continue;
    }
    // Any other line must be a key line.
    const KeyEvent key = reader.Key(words);
    if (tick == 0) reader.Fail("keys begin at tick 1");
    if (IsWindowMessageKey(key.code))
      reader.Fail(KeyName(key.code) + " pauses or hands over the game; a replay holds no such key");
    replay.keys.Add(tick, key);
  }
  // The lines ran out without an end line. The kind is Truncated, so the game may still be
  // recovered.
  throw ReplayError(ReplayErrorKind::Truncated, "no end line; the game was not finished");
}

}  // namespace

const char* const kGameVersion = VANTOR_VERSION;

bool IsWindowMessageKey(int code) {
  return code == platform::vk::Escape || code == platform::vk::F2;
}

const char* ReplayErrorWords(ReplayErrorKind kind) {
  switch (kind) {
    case ReplayErrorKind::NotAReplay:
      return "not a replay";
    case ReplayErrorKind::WrongVersion:
      return "wrong version";
    case ReplayErrorKind::Damaged:
      return "damaged";
    case ReplayErrorKind::Truncated:
      return "truncated";
  }
  // Reached only by a value outside the four enumerators.
  return "damaged";  // no other kind
}

Replay ParseReplay(std::istream& in) {
  ScriptReader reader(in);
  std::vector<std::string> words;
  if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "the file is empty");
  if (words[0] != kMagic)
    throw ReplayError(ReplayErrorKind::NotAReplay,
                      "the first line is not '" + std::string(kMagic) + " N'");
  // Only a two-word header gives a format. "vantor-replay 3 x" leaves it empty and is refused as
  // the wrong version.
  const std::string format = words.size() == 2 ? words[1] : "";
  if (format != "2" && format != std::to_string(Replay::kFormat))
    throw ReplayError(ReplayErrorKind::WrongVersion,
                      "format " + Quoted(words.size() > 1 ? words[1] : "") +
                          ", this game reads formats 2 and " + std::to_string(Replay::kFormat));
  Replay replay;
  // Inside this block, a ReplayError keeps its kind, and every other runtime_error becomes
  // Damaged.
  try {
    if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "no game line");
    ExpectWords(reader, words, 2, "game VERSION");
    if (words[0] != "game") reader.Fail("expected 'game VERSION'");
    // Format 2 was written under the first rules.
    int rules = 1;
    // Only formats after 2 have a rules line.
    if (format != "2") {
      if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "no rules line");
      ExpectWords(reader, words, 2, "rules N");
      if (words[0] != "rules") reader.Fail("expected 'rules N'");
      rules = Number(reader, words[1], "the rules version", 1, INT_MAX);
    }
    // The rules must match exactly, whatever release recorded the file.
    if (rules != game::kRulesVersion)
      throw ReplayError(ReplayErrorKind::WrongVersion, "played by rules " + std::to_string(rules) +
                                                           ", this game plays rules " +
                                                           std::to_string(game::kRulesVersion));
    if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "no invulnerable line");
    ExpectWords(reader, words, 2, "invulnerable 0|1");
    if (words[0] != "invulnerable") reader.Fail("expected 'invulnerable 0|1'");
    // Only 0 or 1 is accepted, and 1 means true.
    replay.invulnerable = Number(reader, words[1], "invulnerable", 0, 1) == 1;
    if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "no gear line");
    ExpectWords(reader, words, 2, "gear 1..5");
    if (words[0] != "gear") reader.Fail("expected 'gear 1..5'");
    replay.start.gear = Number(reader, words[1], "the gear", 1, 5);
    if (!reader.Next(words)) throw ReplayError(ReplayErrorKind::Truncated, "no weapon line");
    ExpectWords(reader, words, 3, "weapon LEVEL TICKS");
    if (words[0] != "weapon") reader.Fail("expected 'weapon LEVEL TICKS'");
    replay.start.weaponLevel = Number(reader, words[1], "the weapon level", 0, 2);
    replay.start.superShotTicks = Number(reader, words[2], "the free-shot ticks", 0, INT_MAX);
    ParseBody(reader, replay);
  } catch (const ReplayError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw ReplayError(ReplayErrorKind::Damaged, e.what());
  }
  return replay;
}

// Writes the header in the order ParseReplay reads it. The format is always kFormat, so a rules
// line is always written.
void ReplayWriter::Begin(std::string_view gameVersion, bool invulnerable,
                         const Replay::Start& start) {
  *out_ << kMagic << ' ' << Replay::kFormat << "\ngame " << gameVersion << "\nrules "
        << game::kRulesVersion << "\ninvulnerable " << (invulnerable ? 1 : 0) << "\ngear "
        << start.gear << "\nweapon " << start.weaponLevel << ' ' << start.superShotTicks << '\n';
}

void ReplayWriter::Paint(long long tick) { *out_ << tick << " paint\n"; }

void ReplayWriter::Seed(long long tick, std::uint32_t value) {
  *out_ << tick << " seed " << value << '\n';
}

void ReplayWriter::Key(long long tick, KeyEvent key) {
  *out_ << tick << ' ' << KeyName(key.code) << (key.down ? " down\n" : " up\n");
}

void ReplayWriter::End(const Replay::Result& result) {
  *out_ << "end " << result.score << ' ' << result.level << ' ' << result.ticks << '\n';
}

void WriteReplay(std::ostream& out, const Replay& replay, std::string_view gameVersion) {
  ReplayWriter writer(out);
  writer.Begin(gameVersion, replay.invulnerable, replay.start);
  auto seed = replay.seeds.begin();
  auto paint = replay.paints.begin();
  // Writes every repaint and seed before the given tick. The iterators persist between calls, so
  // each line is written once.
  auto upTo = [&](long long tick) {
    for (; paint != replay.paints.end() && *paint < tick; ++paint) writer.Paint(*paint);
    for (; seed != replay.seeds.end() && seed->tick < tick; ++seed)
      writer.Seed(seed->tick, seed->value);
  };
  // Within a tick the order does not matter: repaints and keys all come
  // before it steps, and the seeds are taken in their own order.
  for (const auto& [tick, keys] : replay.keys.All()) {
    // Repaints and seeds at a key's own tick are written after that tick's keys.
    upTo(tick);
    for (const KeyEvent& k : keys) writer.Key(tick, k);
  }
  // No parsed tick exceeds kMaxTicks, so this writes everything that is left before the end line.
  upTo(Replay::kMaxTicks + 1);
  writer.End(replay.claim);
}

}  // namespace app
