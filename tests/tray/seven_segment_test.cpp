#include "tray/seven_segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stampix {
namespace {

// The cell drawn as rows of '#' (lit) and '.'.
std::vector<std::string> Drawn(const DigitCell& cell, int digit) {
  std::vector<std::string> rows;
  for (int y = 0; y < cell.height; ++y) {
    std::string row;
    for (int x = 0; x < cell.width; ++x) row += SegmentLit(cell, digit, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(SevenSegmentTest, EveryDigitAtThreeByFive) {
  const std::vector<std::vector<std::string>> digits{
      {"###", "#.#", "#.#", "#.#", "###"}, {"..#", "..#", "..#", "..#", "..#"},
      {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
      {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
      {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
      {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
  };
  for (int digit = 0; digit < 10; ++digit) {
    EXPECT_EQ(Drawn({3, 5, 1}, digit), digits[static_cast<std::size_t>(digit)]) << digit;
  }
}

TEST(SevenSegmentTest, ThickStrokesAndAMiddleThatCannotBeCentred) {
  // Seven rows left for the middle's two: it takes rows 3 and 4, nearer
  // the top, and the side segments reach into both.
  EXPECT_EQ(Drawn({6, 9, 2}, 4),
            (std::vector<std::string>{"##..##", "##..##", "##..##", "######", "######", "....##",
                                      "....##", "....##", "....##"}));
  EXPECT_EQ(Drawn({6, 9, 2}, 2),
            (std::vector<std::string>{"######", "######", "....##", "######", "######", "##....",
                                      "##....", "######", "######"}));
}

}  // namespace
}  // namespace stampix
