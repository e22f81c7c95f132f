#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/sanitized.h"

namespace {

// The program without a display it can use: one line naming the problem
// on standard error, and status 1, instead of a game nobody can see (the
// timeout only stops a program that would wait for ever).
TEST(NoDisplayTest, SaysSoInOneLineAndEndsWithOne) {
  struct Case {
    const char* environment;
    const char* says;
    // UndefinedBehaviorSanitizer checks a type through a pipe, which a
    // process out of descriptors cannot make.
    bool sanitized = true;
  };
  const Case cases[] = {
      {"timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "no display"},
      {"timeout 10 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65000",
       "cannot open the display DISPLAY=':65000': "},
      // Set but empty is not set.
      {"timeout 10 env -u WAYLAND_DISPLAY SDL_VIDEODRIVER= DISPLAY=:65000",
       "cannot open the display DISPLAY=':65000': "},
      {"timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", "no display"},
      // The name as it was given, escaped.
      {"timeout 10 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=\"$(printf "
       "'\\033[2Jjunk:99')\"",
       "DISPLAY='\\x1b[2Jjunk:99'"},
      {"timeout 10 env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=\"$(printf 'x\\033]0;t\\007')\"",
       "SDL_VIDEODRIVER='x\\x1b]0;t\\x07': x\\x1b]0;t\\x07 not available"},
      // With too few file descriptors left, that is the cause, whatever the display.
      // (What the test runner leaves open would take the few there are.)
      {"exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; timeout 10 prlimit --nofile=4 "
       "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65000",
       "DISPLAY=':65000': Too many open files (the limit is 4)", false},
  };
  for (const Case& c : cases) {
    if (testing_support::kSanitized && !c.sanitized) continue;
    // Under the sanitizers: libdbus keeps what SDL's attempt at the
    // display allocated, which is not the program's to free.
    const std::string command =
        std::string(c.environment) +
        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" VANTOR_BINARY
        "' 2>&1 >/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) err += buffer;
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << c.environment;
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.environment;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    for (const char ch : err.substr(0, err.size() - 1))
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "byte " << int(static_cast<unsigned char>(ch));
    EXPECT_EQ(err.rfind("vantor: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

}  // namespace
