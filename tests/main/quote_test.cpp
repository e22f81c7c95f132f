#include "util/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Words keep their escapes unambiguous; paths are shown as they are typed,
// on every system, with only what a terminal could obey escaped.
TEST(QuoteTest, PathsKeepTheirBackslashesAndQuotes) {
  struct Case {
    const char* text;
    std::string word;     // Quoted
    std::string path;     // QuotedPath
    std::string message;  // EscapedPath
  };
  const Case cases[] = {
      {"/home/ann/.config/vantor/settings.ini", "'/home/ann/.config/vantor/settings.ini'",
       "'/home/ann/.config/vantor/settings.ini'", "/home/ann/.config/vantor/settings.ini"},
      {R"(C:\users\ann\AppData\Roaming\Vantor\x.replay)",
       R"('C:\\users\\ann\\AppData\\Roaming\\Vantor\\x.replay')",
       R"('C:\users\ann\AppData\Roaming\Vantor\x.replay')",
       R"(C:\users\ann\AppData\Roaming\Vantor\x.replay)"},
      {R"(\\server\share\O'Neil)", R"('\\\\server\\share\\O\'Neil')", R"('\\server\share\O'Neil')",
       R"(\\server\share\O'Neil)"},
      // Controls and what is no ASCII stay escaped in a message line; a
      // listing keeps UTF-8 as Escaped does.
      {"C:\\tmp\\a\tb\x1b[2J\\Zo\xc3\xab\\\xff", R"('C:\\tmp\\a\tb\x1b[2J\\Zo\xc3\xab\\\xff')",
       R"('C:\tmp\a\tb\x1b[2J\Zo\xc3\xab\\xff')", "C:\\tmp\\a\\tb\\x1b[2J\\Zo\xc3\xab\\\\xff"},
      {"", "''", "''", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(app::Quoted(c.text), c.word);
    EXPECT_EQ(app::QuotedPath(c.text), c.path);
    EXPECT_EQ(app::EscapedPath(c.text), c.message);
  }
}

TEST(QuoteTest, LongPathsAreCutWhereTheyAreShown) {
  const std::string path = "C:\\" + std::string(100, 'x');
  EXPECT_EQ(app::QuotedPath(path, 10), "'C:\\xxxxxxx' (cut, 103 bytes)");
  EXPECT_EQ(app::EscapedPath(path, 4), "C:\\x (cut, 103 bytes)");
}

}  // namespace
