#pragma once
// The rules of the game's records: the five dice and the score card of one
// game. The computations on them live in scoring.h.

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "pc/dos/counted_string.h"

namespace tumbla {

using pc::CountedString;

constexpr int kDice = 5;
constexpr int kCategories = 13;

struct DiceSet {
  std::array<std::int16_t, kDice> value{1, 1, 1, 1, 1};  // faces 1..6, die 1 leftmost
  std::array<bool, kDice> rollFlag{true, true, true, true, true};
};

// A score as the card shows it: the decimal text of a number, held in the
// few bytes that any int's text takes ("-2147483648").
class ScoreText {
 public:
  ScoreText() = default;
  explicit ScoreText(int value) {
    length_ = static_cast<std::uint8_t>(std::to_chars(digits_.data(), digits_.data() + digits_.size(), value).ptr -
                                        digits_.data());
  }

  std::string_view view() const { return {digits_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  friend bool operator==(const ScoreText& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t length_ = 0;
  std::array<char, 11> digits_{};
};

struct ScoreCard {
  std::array<ScoreText, kCategories> candidate{};
  std::array<bool, kCategories> taken{};
  std::array<std::int16_t, kCategories> categoryScore{};
  std::int16_t upperTotal = 0;
  std::int16_t lowerTotal = 0;
  std::int16_t bonus = 0;
  std::int16_t grandTotal = 0;
  ScoreText upperTotalText, lowerTotalText, bonusText, grandTotalText;
  // Turns of this game whose final dice were five of a kind, whatever
  // category they were then placed in: each one after the first earns 100.
  std::int16_t quinCount = 0;
};

}  // namespace tumbla
