#include <gtest/gtest.h>

#include "results/fdresult.h"
#include "util/ini_text.h"

namespace {

TEST(IniTextTest, NamesMatchInAnyLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Bob", "bOB", true},
      {"Zoë", "ZOË", true},
      {"Ærø", "æRØ", true},
      {"ЖУК", "жук", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true},                    // final sigma folds like sigma
      {"\xE2\x84\xAA", "k", true},                     // Kelvin sign
      {"ǅ", "ǆ", true},                                // a title-case letter
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true},  // Deseret, four bytes
      {"Ⓐ", "ⓐ", true},
      {"straße", "STRASSE", false},  // only one letter for one letter
      {"İ", "i", false},             // Turkish dotted I has no simple folding
      {"Zoe", "Zoë", false},
      {"n\xFF", "N\xFF", true},  // bytes that are no UTF-8 match as they are
      {"n\xC3", "n\xE3", false},
      {"\xC3\x89", "\xC3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(results::SameKey(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(IniTextTest, AnyCaseFindsTheStoredLineAndListsANameOnce) {
  const std::string file = "[USES]\nZoë=5\nΣΟΦΙΑ=7\nZOË=9\n";
  const results::TIniText text(file);
  EXPECT_EQ(text.Keys("uses"), (std::vector<std::string>{"Zoë", "ΣΟΦΙΑ"}));
  ASSERT_NE(text.Value("USES", "zoË"), nullptr);
  EXPECT_EQ(*text.Value("USES", "zoË"), "5");
  EXPECT_EQ(results::WithValue(file, "USES", "σοφια", "8"), "[USES]\nZoë=5\nΣΟΦΙΑ=8\nZOË=9\n");
}

// Two meanings of blank: a line's name and value lose spaces and tabs
// only (so does a typed name, whose control characters are then refused),
// the settings' values all of ASCII's white space.
TEST(IniTextTest, TrimmingDropsOnlyItsOwnBlanks) {
  struct Case {
    const char* text;
    std::string_view blanks;
    const char* trimmed;
  };
  const Case cases[] = {
      {" \tBob \t", results::kLineBlanks, "Bob"},
      {"\fBob\r\n", results::kLineBlanks, "\fBob\r\n"},
      {" \t\n\v\f\rBob\r\v", results::kWhiteSpace, "Bob"},
      {" a b ", results::kWhiteSpace, "a b"},
      {" \t ", results::kLineBlanks, ""},
      {"", results::kWhiteSpace, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(results::Trimmed(c.text, c.blanks), c.trimmed)
        << testing::PrintToString(std::string(c.text));

  const results::TIniText text("[s]\n \tBob\f =\t5\v \n");
  EXPECT_EQ(text.Keys("s"), (std::vector<std::string>{"Bob\f"}));
  ASSERT_NE(text.Value("s", "Bob\f"), nullptr);
  EXPECT_EQ(*text.Value("s", "Bob\f"), "5\v");
  EXPECT_EQ(results::TrimName(" \tBob\n "), "Bob\n");
  EXPECT_EQ(results::CheckName(results::TrimName(" \tBob\n ")), results::TNameCheck::HasControl);
}

}  // namespace
