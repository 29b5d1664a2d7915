#pragma once
// What the converter shows on the local console, besides its two stored
// ANSI screens: the progress lines, the error screens, the exit box, the
// I/O stop report and the beep.

#include <span>
#include <string_view>

#include "converter/converter.h"

namespace dropmend {

namespace colour {  // the PC text palette
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
}  // namespace colour

// The three rows of the progress box; the colons line up in column 58.
struct ProgressRow {
  int col;
  int row;
  std::string_view label;
};
constexpr ProgressRow kModeRow{54, 2, "Mode"};
constexpr ProgressRow kReadingRow{51, 3, "Reading"};
constexpr ProgressRow kWritingRow{51, 4, "Writing"};

// 1800 Hz for 75 ms.
void beep(pc::Pc& pc);

// A stored ANSI screen, piece by piece, to the console device.
void showAnsiScreen(pc::Console& console, std::span<const std::string_view> pieces);

// label in light green, ": " in white, "[" in yellow, name in white, "]" in
// yellow, then `blanks` blanks.
void progressLine(pc::Console& console, int col, int row, std::string_view label, std::string_view name,
                  int blanks = 0);
void progressLine(pc::Console& console, const ProgressRow& where, std::string_view name, int blanks = 0);

// The thank-you box below the banner.
void showExitBox(pc::Console& console);

// The one-line report of a failed file operation.
CountedString ioErrorReport(int dosError);

}  // namespace dropmend
