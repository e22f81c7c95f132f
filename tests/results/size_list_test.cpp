/*
 * Tests TSizeList: its Sort against std::sort on random entries, EntryScore's key rule, and when
 * Sort fires its change events. Entries are "score:name" strings, ordered by the score before the
 * first colon.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "results/size_list.h"

namespace {

using results::EntryScore;
using results::TSizeList;

TEST(SizeListTest, SortMatchesStdSortOnListsWithDuplicates) {
  std::mt19937 rng(42);
  for (int trial = 0; trial < 300; ++trial) {
    TSizeList list;
    std::vector<std::string> input;
    const int n = static_cast<int>(rng() % 40);
    // Few distinct scores, so most keys repeat; names with digits and colons.
    for (int i = 0; i < n; ++i) {
      // Scores run from -2 to 6 over up to 39 entries, so many keys repeat; every fifth name ends
      // in ":x" to add a second colon.
      const int score = static_cast<int>(rng() % 9) - 2;
      input.push_back(std::to_string(score) + ":p" + std::to_string(rng() % 100) +
                      (i % 5 == 0 ? ":x" : ""));
      list.Add(input.back());
    }
    list.Sort();

    std::vector<std::string> sorted;
    for (int i = 0; i < list.Count(); ++i) sorted.push_back(list[i]);
    std::vector<int> keys;
    for (const std::string& s : sorted) keys.push_back(EntryScore(s));
    std::vector<int> expected;
    for (const std::string& s : input) expected.push_back(EntryScore(s));
    std::sort(expected.begin(), expected.end());
    // The keys must first come out ascending, as std::sort gives them.
    ASSERT_EQ(keys, expected) << "trial " << trial;
    // Equal keys may come in any order, but no entry is lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    std::sort(input.begin(), input.end());
    ASSERT_EQ(sorted, input) << "trial " << trial;
  }
}

TEST(SizeListTest, KeyIsTheNumberBeforeTheFirstColon) {
  EXPECT_EQ(EntryScore("120:Bob7"), 120);
  EXPECT_EQ(EntryScore("50:Al:x"), 50);
  EXPECT_EQ(EntryScore("-3:x"), -3);
}

TEST(SizeListTest, SortAnnouncesItsChangeOnlyWhenThereIsSomethingToSort) {
  for (int n : {0, 1, 2}) {
    TSizeList list;
    // For n = 2 the list starts "2:a", "1:a", so Sort has to swap them and "1:a" ends first.
    for (int i = 0; i < n; ++i) list.Add(std::to_string(n - i) + ":a");
    std::vector<char> events;
    list.OnChanging = [&](platform::TStringList&) { events.push_back('<'); };
    list.OnChange = [&](platform::TStringList&) { events.push_back('>'); };
    list.Sort();
    if (n < 2) {
      EXPECT_TRUE(events.empty()) << n;
    } else {
      ASSERT_GE(events.size(), 2u);
      EXPECT_EQ(events.front(), '<');
      EXPECT_EQ(events.back(), '>');
      EXPECT_EQ(list[0], "1:a");
    }
  }
  // A list that keeps itself sorted is not sorted again.
  TSizeList sorted;
  sorted.Add("2:a");
  sorted.Add("1:b");
  // With Sorted set, Sort leaves the list alone, so "2:a" stays ahead of "1:b" though its score is
  // higher.
  sorted.Sorted = true;
  sorted.Sort();
  EXPECT_EQ(sorted[0], "2:a");
}

}  // namespace
