#include "main/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "main/options.h"

namespace {

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantor_settings_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "vantor" / "vantor.conf").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& bytes) {
    std::filesystem::create_directories(dir / "vantor");
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir;
  std::string path;
};

TEST_F(SettingsFileTest, FilesReadAsTheySayOrAreIgnoredWithOneLine) {
  struct Case {
    const char* name;
    const char* bytes;  // null: no file
    app::Settings expected;
    const char* says;  // the start of the one line on standard error, or ""
  };
  const Case cases[] = {
      {"missing", nullptr, {}, ""},
      {"empty", "", {}, ""},
      {"all three", "[vantor]\nsound=off\ndisplay=window\nscale=3\n", {false, true, 3}, ""},
      {"spaced, any case, CRLF",
       "[Vantor]\r\n Sound = OFF \r\nDISPLAY=FullScreen\r\nscale=fit\r\n",
       {false, false, 0},
       ""},
      {"unknown keys and sections",
       "; mine\n[vantor]\nvolume=7\nsound=on\n[other]\nscale=99\n",
       {true, std::nullopt, std::nullopt},
       ""},
      {"old switch spellings", "[vantor]\nsound=0\n", {false, std::nullopt, std::nullopt}, ""},
      {"old switch spellings", "[vantor]\nsound=yes\n", {true, std::nullopt, std::nullopt}, ""},
      {"a stray line", "[vantor]\nsound=off\ngarbage\n", {}, "line 3 is neither"},
      {"a bad sound", "[vantor]\nsound=loud\n", {}, "sound cannot be 'loud'"},
      {"a bad display", "[vantor]\ndisplay=\x1b[2J\n", {}, "display cannot be '\\x1b[2J'"},
      {"a scale too large", "[vantor]\nscale=17\n", {}, "scale cannot be '17'"},
      {"a scale of 0", "[vantor]\nscale=0\n", {}, "scale cannot be '0'"},
      {"binary",
       "\x7f"
       "ELF\x02\x01\x01",
       {},
       "line 1 is neither"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir / "vantor");
    if (c.bytes != nullptr) Write(c.bytes);
    std::ostringstream err;
    EXPECT_EQ(app::LoadSettings(path, err), c.expected) << c.name;
    const std::string line = err.str();
    if (c.says[0] == '\0') {
      EXPECT_EQ(line, "") << c.name;
    } else {
      EXPECT_EQ(line.rfind("vantor: settings file '" + path + "' ignored: " + c.says, 0), 0u)
          << c.name << ": " << line;
      EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
    // Reading never writes.
    if (c.bytes != nullptr) {
      EXPECT_EQ(Read(), c.bytes) << c.name;
    }
  }
}

TEST_F(SettingsFileTest, AFolderInThePlaceIsUnreadableNotFatal) {
  std::filesystem::create_directories(path);
  std::ostringstream err;
  EXPECT_EQ(app::LoadSettings(path, err), app::Settings{});
  EXPECT_EQ(err.str().rfind("vantor: settings file '" + path + "' ignored: ", 0), 0u) << err.str();
  EXPECT_FALSE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}));
}

TEST_F(SettingsFileTest, AChangeKeepsTheRestAndReplacesADamagedFile) {
  // A new file, in a folder made for it.
  ASSERT_TRUE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}));
  std::ostringstream err;
  EXPECT_EQ(app::LoadSettings(path, err), (app::Settings{false, std::nullopt, std::nullopt}));

  Write("# mine\n[vantor]\nvolume=7\nsound=off\ndisplay=window\n");
  ASSERT_TRUE(app::SaveSettings(path, {true, std::nullopt, std::nullopt}));
  EXPECT_EQ(Read(), "# mine\n[vantor]\nvolume=7\nsound=on\ndisplay=window\n");

  Write("[vantor]\nsound=loud\ndisplay=window\n");
  ASSERT_TRUE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}));
  EXPECT_EQ(app::LoadSettings(path, err), (app::Settings{false, std::nullopt, std::nullopt}));
  EXPECT_EQ(err.str(), "");
  // Nothing the update left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "vantor"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"vantor.conf", "vantor.conf.lock"}));
}

TEST(SettingsTest, AnOptionWinsOverTheFileForItsRun) {
  struct Case {
    std::vector<std::string> args;
    app::Settings saved;
    bool windowed;
    int scale;
  };
  const Case cases[] = {
      {{}, {}, false, 0},
      {{}, {std::nullopt, true, 3}, true, 3},
      {{"--fullscreen"}, {std::nullopt, true, 3}, false, 3},
      {{"--window"}, {std::nullopt, false, std::nullopt}, true, 0},
      {{"--scale", "2"}, {std::nullopt, true, 3}, true, 2},
      {{"--scale", "1", "--fullscreen"}, {std::nullopt, true, 0}, false, 1},
      {{"--demo"}, {true, false, 4}, false, 4},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto o = app::ParseOptions(c.args, error);
    ASSERT_TRUE(o) << error;
    const platform::TDisplayMode mode = app::DisplayMode(*o, c.saved);
    EXPECT_EQ(mode.Windowed, c.windowed) << testing::PrintToString(c.args);
    EXPECT_EQ(mode.Scale, c.scale) << testing::PrintToString(c.args);
  }
  std::string error;
  EXPECT_FALSE(app::ParseOptions({"--window", "--fullscreen"}, error));
  EXPECT_EQ(error, "--window and --fullscreen exclude each other");
  EXPECT_FALSE(app::ParseOptions({"--headless", "--ticks", "1", "--fullscreen"}, error));
}

TEST(SettingsTest, TheFileLivesUnderTheConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(app::DefaultSettingsPath(), "/cfg/vantor/vantor.conf");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(app::DefaultSettingsPath().rfind("/.config/vantor/vantor.conf") + 27,
            app::DefaultSettingsPath().size());
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
