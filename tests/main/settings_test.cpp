/*
 * Tests how the settings file is read, written and combined with command-line options, and where
 * the default files and folders live. SettingsFileTest gives each test a fresh mkdtemp folder
 * whose vantor/vantor.conf path starts out absent, and removes the folder afterwards; Write and
 * Read move raw bytes. Loading must never change the file, and any rejection comes back as default
 * Settings plus exactly one line on the error stream. Saving keeps lines it does not own and
 * replaces unreadable or damaged files, but not a folder, and reports failures with the system's
 * error text. Later tests check that options override saved values and what modes created folders
 * get.
 */
#include "main/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "main/options.h"
#include "replay/replay_store.h"
#include "results/score_file.h"

namespace {

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantor_settings_XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why pattern is a mutable string and dir is
    // taken from it afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // SetUp does not create the vantor subfolder, so each test decides whether it exists.
    path = (dir / "vantor" / "vantor.conf").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& bytes) {
    std::filesystem::create_directories(dir / "vantor");
    // The temporary ofstream flushes and closes at the end of the statement, before the test reads
    // the file.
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
  // Settings holds sound, windowed and scale in that order, each optional. For example, scale=fit
  // reads as 0 and FullScreen as not windowed, a key the file lacks stays empty, and keys outside
  // [vantor] are ignored.
  const Case cases[] = {
      {"missing", nullptr, {}, ""},
      {"empty", "", {}, ""},
      {"all three", "[vantor]\nsound=off\ndisplay=window\nscale=3\n", {false, true, 3}, ""},
      {"spaced, any case, CRLF",
       "[Vantor]\r\n Sound = OFF \r\nDISPLAY=FullScreen\r\nscale=fit\r\n",
       {false, false, 0},
       ""},
      {"white space left on values, the last line unended",
       "[vantor]\nsound=off\f\nscale=2\v\ndisplay=window\r",
       {false, true, 2},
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
    // An empty says means nothing may be written. Otherwise the output must begin with the fixed
    // prefix and its only newline must be its last character.
    if (c.says[0] == '\0') {
      EXPECT_EQ(line, "") << c.name;
    } else {
      // rfind starting at position 0 can match only at the start, so a result of 0 means the
      // expected text is a prefix.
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

TEST_F(SettingsFileTest, AChangeReplacesAFileThatCannotBeReadButNotAFolder) {
  struct Case {
    const char* name;
    void (*plant)(const std::string& path);
    const char* why;  // "": replaced
  };
  const Case cases[] = {
      {"too large",
       [](const std::string& p) {
         // 65 << 10 is 66,560 semicolons on one comment line, enough that LoadSettings refuses the
         // file.
         std::ofstream(p, std::ios::binary) << "[vantor]\n" << std::string(65 << 10, ';') << '\n';
       },
       ""},
      // Not waited on, neither read nor written.
      {"a fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ""},
      {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
       "it is a folder"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir / "vantor");
    std::filesystem::create_directories(dir / "vantor");
    c.plant(path);
    std::ostringstream err;
    // Every planted case still loads as default Settings with an "ignored" line.
    EXPECT_EQ(app::LoadSettings(path, err), app::Settings{}) << c.name;
    EXPECT_EQ(err.str().rfind("vantor: settings file '" + path + "' ignored: ", 0), 0u)
        << err.str();
    std::string why;
    // SaveSettings returns true only when it wrote the file; for a folder it fails and leaves the
    // reason in why.
    EXPECT_EQ(app::SaveSettings(path, {false, std::nullopt, std::nullopt}, why), c.why[0] == '\0')
        << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    if (c.why[0] == '\0') {
      // A replaced file keeps nothing of the old content: only the header and the one saved key.
      EXPECT_EQ(Read(), "[vantor]\nsound=off\n") << c.name;
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(path)) << c.name;
    }
  }
}

TEST_F(SettingsFileTest, AFailedChangeIsSaidOnceWithItsCause) {
  // A file where the folder "vantor" would be.
  std::ofstream(dir / "vantor") << "mine\n";
  std::ostringstream err;
  app::TSettingsWriter writer(path, err);
  // All three saves fail because a regular file stands where the vantor folder must go, yet the
  // writer reports the failure only once, ending with the system's error text.
  for (const bool on : {false, true, false}) writer.Save({on, std::nullopt, std::nullopt});
  EXPECT_EQ(err.str(), "vantor: cannot write the settings file '" + path + "': Not a directory\n");
}

// Only a process without root's rights is refused.
TEST_F(SettingsFileTest, ARefusedFolderIsSaidAsRefused) {
  // Root ignores the folder's mode, so the save would succeed and the check would not hold.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ::chmod(dir.c_str(), 0500);
  std::string why;
  // With the temporary folder made read-only, the vantor folder cannot be created inside it.
  EXPECT_FALSE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}, why));
  ::chmod(dir.c_str(), 0700);
  // why carries the system's error text for the refused folder.
  EXPECT_EQ(why, "Permission denied");
}

TEST_F(SettingsFileTest, AChangeKeepsTheRestAndReplacesADamagedFile) {
  std::string why;
  // A new file, in a folder made for it.
  ASSERT_TRUE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}, why));
  std::ostringstream err;
  EXPECT_EQ(app::LoadSettings(path, err), (app::Settings{false, std::nullopt, std::nullopt}));

  Write("# mine\n[vantor]\nvolume=7\nsound=off\ndisplay=window\n");
  // Saving changes only the sound value in place, keeping the comment, the unknown key and the
  // display line in their order.
  ASSERT_TRUE(app::SaveSettings(path, {true, std::nullopt, std::nullopt}, why));
  EXPECT_EQ(Read(), "# mine\n[vantor]\nvolume=7\nsound=on\ndisplay=window\n");

  Write("[vantor]\nsound=loud\ndisplay=window\n");
  // The file holding a bad sound value is replaced, not edited, because the next load no longer
  // has display=window.
  ASSERT_TRUE(app::SaveSettings(path, {false, std::nullopt, std::nullopt}, why));
  EXPECT_EQ(app::LoadSettings(path, err), (app::Settings{false, std::nullopt, std::nullopt}));
  EXPECT_EQ(err.str(), "");
  // Nothing the update left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "vantor"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The lock file stays beside the settings file after saving, and no other file remains.
  EXPECT_EQ(names, (std::vector<std::string>{"vantor.conf", "vantor.conf.lock"}));
}

TEST(SettingsTest, AnOptionWinsOverTheFileForItsRun) {
  struct Case {
    std::vector<std::string> args;
    app::Settings saved;
    bool windowed;
    int scale;
  };
  // With no options and nothing saved, the mode is full screen at scale 0. A saved value fills
  // what the command line leaves open, and an option overrides only its own value: for example,
  // --scale 2 with saved {windowed, 3} gives windowed at 2, and --demo changes no display value.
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
  // --window and --fullscreen together are refused with this message, and --fullscreen is refused
  // alongside --headless too.
  EXPECT_FALSE(app::ParseOptions({"--window", "--fullscreen"}, error));
  EXPECT_EQ(error, "--window and --fullscreen exclude each other");
  EXPECT_FALSE(app::ParseOptions({"--headless", "--ticks", "1", "--fullscreen"}, error));
}

TEST(SettingsTest, TheFileLivesUnderTheConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // An absolute XDG_CONFIG_HOME is used as it is; a relative one is passed over in favour of
  // .config under the home folder.
  EXPECT_EQ(app::DefaultSettingsPath(), "/cfg/vantor/vantor.conf");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // 27 is the length of "/.config/vantor/vantor.conf", so this checks that the path ends with it.
  EXPECT_EQ(app::DefaultSettingsPath().rfind("/.config/vantor/vantor.conf") + 27,
            app::DefaultSettingsPath().size());
  if (old != nullptr) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

// Sets an environment variable for one scope; null unsets it.
class EnvVar {
 public:
  // Keeps the earlier value, if there was one, so the destructor can put it back or unset the
  // variable.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is deleted so that only one object restores the variable.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(SettingsFileTest, BaseFoldersTheGameMakesAreTheUsersAlone) {
  struct Case {
    const char* name;
    const char* xdgConfig;  // under dir, or null
    const char* xdgData;
    std::function<void()> write;
    std::map<std::string, std::string> modes;  // folders under dir
  };
  // Fixing the umask at 022 makes the checked modes independent of the caller's mask; the old mask
  // is restored after the loop.
  const mode_t umask = ::umask(022);
  // Base folders the game has to create, under XDG or home, are expected at 0700, while the vantor
  // folder and the folders inside it are expected at 0755.
  const Case cases[] = {
      {"settings under XDG_CONFIG_HOME",
       "made/config",
       nullptr,
       [] {
         std::string why;
         ASSERT_TRUE(app::SaveSettings(app::DefaultSettingsPath(), {false, {}, {}}, why)) << why;
       },
       {{"made", "0700"}, {"made/config", "0700"}, {"made/config/vantor", "0755"}}},
      {"settings under ~/.config",
       nullptr,
       nullptr,
       [] {
         std::string why;
         ASSERT_TRUE(app::SaveSettings(app::DefaultSettingsPath(), {false, {}, {}}, why)) << why;
       },
       {{"home/.config", "0700"}, {"home/.config/vantor", "0755"}}},
      {"scores under ~/.local/share",
       nullptr,
       nullptr,
       [] { results::TScoreFile(results::DefaultScoreFilePath()).WriteInteger("USES", "Ann", 5); },
       {{"home/.local", "0700"},
        {"home/.local/share", "0700"},
        {"home/.local/share/vantor", "0755"}}},
      {"replays under XDG_DATA_HOME",
       nullptr,
       "data",
       [] {
         std::ostringstream err;
         app::TReplayStore store(app::DefaultReplayFolder(), err);
         ASSERT_TRUE(store.Open()) << err.str();
         // Open must create the replay folders; the store is then discarded so nothing else is
         // left.
         store.Discard();
       },
       {{"data", "0700"}, {"data/vantor", "0755"}, {"data/vantor/replays", "0755"}}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder holding only home, so every listed folder was made by
    // the write.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
    const std::string config = c.xdgConfig ? (dir / c.xdgConfig).string() : "";
    const std::string data = c.xdgData ? (dir / c.xdgData).string() : "";
    // HOME points into the temporary folder so ~/.config and ~/.local/share resolve there whenever
    // the matching XDG variable is unset.
    const EnvVar home("HOME", (dir / "home").c_str());
    const EnvVar xdgConfig("XDG_CONFIG_HOME", c.xdgConfig ? config.c_str() : nullptr);
    const EnvVar xdgData("XDG_DATA_HOME", c.xdgData ? data.c_str() : nullptr);
    c.write();
    for (const auto& [folder, mode] : c.modes) {
      struct stat st {};
      ASSERT_EQ(::stat((dir / folder).c_str(), &st), 0) << c.name << ": " << folder;
      char octal[8];
      // Masking with 07777 drops the file-type bits and prints the permission and special bits as
      // four octal digits, matching the strings in modes.
      std::snprintf(octal, sizeof octal, "%04o", st.st_mode & 07777);
      EXPECT_EQ(octal, mode) << c.name << ": " << folder;
    }
  }
  ::umask(umask);
}

}  // namespace
