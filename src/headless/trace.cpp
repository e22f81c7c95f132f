/*
 * Builds one JSON line of the game state by driving the small Json writer below, which appends to
 * the caller's string and places the commas itself. Its flag `fresh_` is true right after an
 * opening bracket or a key, so the next value is written without a comma, and false after any
 * value or closing bracket, so the next sibling gets one. StateJson must call Open and Close in
 * matching nesting order, and each Key must be followed by exactly one value.
 */
#include "headless/trace.h"

#include <charconv>

#include "game/dtest.h"
#include "game/entities.h"
#include "headless/shortest_double.h"

namespace app {
namespace {

// Borrows the output string, which must outlive the writer. It does no check that keys and values
// alternate or that brackets match.
class Json {
 public:
  explicit Json(std::string& out) : out_(out) {}

  Json& Key(const char* name) {
    Separate();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    // Set again after the colon so the value that follows takes no comma: Key("a").Int(1) writes
    // "a":1, not "a":,1.
    fresh_ = true;
    return *this;
  }
  Json& Int(long long v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
  }
  Json& Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    return *this;
  }
  Json& Double(double v) {
    Separate();
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // When to_chars fails, end is set to buf, so nothing is appended.
    out_.append(buf, ec == std::errc() ? end : buf);
#else
    // Gives the same text as to_chars where the standard library lacks that overload.
    out_ += ShortestDouble(v);
#endif
    return *this;
  }
  Json& Str(std::string_view v) {
    Separate();
    out_ += '"';
    out_ += v;  // class names only: nothing to escape
    out_ += '"';
    return *this;
  }
  Json& Open(char c) {
    Separate();
    out_ += c;
    fresh_ = true;
    return *this;
  }
  // No Separate here, since a closing bracket never takes a comma. Clearing the flag makes the
  // next sibling start with one, so two entities come out as },{.
  Json& Close(char c) {
    out_ += c;
    fresh_ = false;
    return *this;
  }
  Json& Raw(const std::string& members) {
    // An empty extra adds nothing, not even a comma. Anything else is taken as complete members,
    // such as "stepped":false.
    if (members.empty()) return *this;
    Separate();
    out_ += members;
    return *this;
  }

 private:
  void Separate() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }
  std::string& out_;
  bool fresh_ = true;
};

}  // namespace

std::string StateJson(const game::TForm1& form, long long tick, const std::vector<int>& sounds,
                      const std::string& extra) {
  using namespace game;
  std::string out;
  out.reserve(1024);
  Json j(out);
  j.Open('{');
  j.Key("tick").Int(tick);
  j.Key("FieldLeft").Int(FieldLeft).Key("FieldTop").Int(FieldTop);
  j.Key("Score")
      .Int(Score)
      .Key("ShipHealth")
      .Int(ShipHealth)
      .Key("ShipMaxHealth")
      .Int(ShipMaxHealth);
  j.Key("AsteroidCount").Int(AsteroidCount).Key("FieldCleared").Bool(FieldCleared);
  j.Key("LevelStarted").Bool(LevelStarted).Key("BannerShowing").Bool(BannerShowing);
  j.Key("ShipInPlay").Bool(ShipInPlay).Key("DemoMode").Bool(DemoMode);
  j.Key("Gear").Int(Gear).Key("MaxHeading").Int(MaxHeading);
  j.Key("TurnInput").Int(TurnInput).Key("ThrustInput").Int(ThrustInput);
  j.Key("DemoKeys").Open('[');
  // Lists the index of each set key among the 256, so only pressed keys appear. For example, keys
  // 37 and 39 set give [37,39].
  for (int k = 0; k < 256; ++k) {
    if (DemoKeys[static_cast<std::size_t>(k)]) j.Int(k);
  }
  j.Close(']');
  j.Key("SuperShotTicks").Int(SuperShotTicks).Key("WeaponLevel").Int(WeaponLevel);
  j.Key("Invulnerable").Bool(Invulnerable);
  j.Key("Paused").Bool(form.Paused());
  const TAnimate& scene = *form.Scene;
  j.Key("Level").Int(scene.Level).Key("Lives").Int(scene.Lives);
  j.Key("sounds").Open('[');
  for (int s : sounds) j.Int(s);
  j.Close(']');
  // Puts the caller's members after sounds and before entities, at the top level of the object.
  j.Raw(extra);
  j.Key("entities").Open('[');
  for (int i = 0; i < scene.Objects.Count(); ++i) {
    const TTor& e = *scene.Objects[i];
    j.Open('{');
    j.Key("class").Str(e.ClassName());
    j.Key("X").Int(e.X).Key("Y").Int(e.Y).Key("Frame").Int(e.Frame);
    j.Key("DX").Double(e.DX).Key("DY").Double(e.DY);
    j.Key("Exploding").Bool(e.Exploding).Key("Active").Bool(e.Active);
    // Only ship entities carry these five extra members. Every other class has just the eight
    // common ones.
    if (const auto* ship = dynamic_cast<const TRocket*>(&e)) {
      j.Key("Health").Int(ship->Health).Key("Energy").Int(ship->Energy);
      j.Key("Speed").Double(ship->Speed).Key("FireRequest").Int(ship->FireRequest);
      j.Key("FireDelay").Int(ship->FireDelay);
    }
    j.Close('}');
  }
  j.Close(']');
  j.Close('}');
  return out;
}

}  // namespace app
