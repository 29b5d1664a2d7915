#include "converter/screens/screen_output.h"

#include <string>

#include "converter/writers/writers.h"
#include "screen/glyph.h"

namespace dropmend {

void beep(pc::Pc& pc) { pc.tone(1800, 75); }

// The pieces are one stream cut up, so they must go out in order with nothing between them: the
// colour and cursor position set by one piece carry over into the next.
void showAnsiScreen(pc::Console& console, std::span<const std::string_view> pieces) {
  for (std::string_view piece : pieces) console.write(piece);
}

void progressLine(pc::Console& console, int col, int row, std::string_view label, std::string_view name, int blanks) {
  console.gotoXY(col, row);
  console.textColor(colour::kLightGreen);
  console.writeDirect(label);
  console.textColor(colour::kWhite);
  console.writeDirect(": ");
  console.textColor(colour::kYellow);
  console.writeDirect("[");
  console.textColor(colour::kWhite);
  console.writeDirect(name);
  console.textColor(colour::kYellow);
  console.writeDirect("]");
  // Wipes the tail of a longer name shown before: after a 12-character name, an 8-character one
  // ends 4 cells sooner, so 4 blanks cover the rest. The test also keeps a negative count from
  // turning into a huge size.
  if (blanks > 0) console.writeDirect(std::string(static_cast<std::size_t>(blanks), ' '));
}

void progressLine(pc::Console& console, const ProgressRow& where, std::string_view name, int blanks) {
  progressLine(console, where.col, where.row, where.label, name, blanks);
}

namespace {

std::string repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// The exit box's lines: double across, single down.
constexpr char kTopLeft = static_cast<char>(screen::glyph::singleDoubleTopLeft);
constexpr char kTopRight = static_cast<char>(screen::glyph::singleDoubleTopRight);
constexpr char kBottomLeft = static_cast<char>(screen::glyph::singleDoubleBottomLeft);
constexpr char kBottomRight = static_cast<char>(screen::glyph::singleDoubleBottomRight);
constexpr char kDoubleBar = static_cast<char>(screen::glyph::doubleHorizontal);
constexpr char kSide = static_cast<char>(screen::glyph::vertical);
constexpr char kUpperHalf = static_cast<char>(screen::glyph::upperHalf);

}  // namespace

// The box is 41 cells wide, columns 20 to 60 of rows 8 to 10. Its shadow lies two columns to the
// right and one row down: two half blocks in columns 61 and 62 beside rows 9 and 10, written where
// the cursor rests after the box edge, then 41 more in row 11 from column 22 to 62.
void showExitBox(pc::Console& console) {
  console.textColor(colour::kWhite);
  console.gotoXY(20, 8);
  console.writeDirect(kTopLeft + repeat(kDoubleBar, 39) + kTopRight);
  console.gotoXY(20, 9);
  // The text must be 39 characters long, like the bars above and below it, or the right side moves
  // out of line. The std::string is needed because a char plus a bare literal would be pointer
  // arithmetic.
  console.writeDirect(kSide + std::string(" Thanks for Using Dropmend version 3.7 ") + kSide);
  console.textColor(colour::kBrown);
  console.writeDirect(repeat(kUpperHalf, 2));
  console.textColor(colour::kWhite);
  console.gotoXY(20, 10);
  console.writeDirect(kBottomLeft + repeat(kDoubleBar, 39) + kBottomRight);
  console.textColor(colour::kBlue);
  console.writeDirect(repeat(kUpperHalf, 2));
  console.textColor(colour::kRed);
  console.gotoXY(22, 11);
  console.writeDirect(repeat(kUpperHalf, 41));
}

// A code without a case leaves the meaning empty, so the report then ends with the bare number.
CountedString ioErrorReport(int dosError) {
  const char* meaning = "";
  switch (dosError) {
    case pc::kFileNotFound:
      meaning = " (file not found)";
      break;
    case pc::kPathNotFound:
      meaning = " (path not found)";
      break;
    case pc::kTooManyOpenFiles:
      meaning = " (too many open files)";
      break;
    case pc::kAccessDenied:
      meaning = " (access denied)";
      break;
    case pc::kReadPastEnd:
      meaning = " (read past end of file)";
      break;
    case pc::kWriteFailed:
      meaning = " (write failed)";
      break;
    default:
      break;
  }
  return "Dropmend stopped: I/O error " + std::to_string(dosError) + meaning;
}

// The shared helpers the writers use.

void showWriting(Converter& converter, std::string_view name, int blanks) {
  if (converter.pc.console().watched()) progressLine(converter.pc.console(), kWritingRow, name, blanks);
}

void ioStop(Converter& converter, int dosError, std::string_view failure) {
  // Dropped before anything else, so a stopped run leaves the old drop files as they were.
  converter.outputs.discard();
  pc::Console& console = converter.pc.console();
  // Below the banner and the progress box, which stay in view.
  console.gotoXY(1, 23);
  console.textColor(colour::kWhite);
  console.writeLineDirect(ioErrorReport(dosError));
  console.textColor(colour::kLightGrey);
  converter.pc.errors().report(failure);
  converter.pc.exit(dosError);
}

// Success passes straight through. The failure text is built only for a failed call, and before
// ioStop discards the waiting files.
void stopOnIoError(Converter& converter, int dosError, std::string_view what, std::string_view dosPath) {
  if (dosError != pc::kDosOk) ioStop(converter, dosError, pc::failureText(converter.pc.dos(), what, dosPath));
}

void showErrorScreen(Converter& converter, std::initializer_list<std::string_view> lines, int exitCode,
                     std::string_view failure) {
  pc::Console& console = converter.pc.console();
  console.clearScreen();
  console.textColor(colour::kWhite);
  beep(converter.pc);
  for (std::string_view line : lines) console.writeLineDirect(line);
  converter.outputs.discard();
  converter.pc.errors().report(failure);
  converter.pc.exit(exitCode);
}

void keepWrittenRemoveStale(Converter& converter, std::initializer_list<std::string_view> notWritten) {
  for (std::string_view name : notWritten) converter.outputs.drop(converter.outputPath(name));
  if (converter.outputs.commit() != pc::kDosOk) {
    converter.pc.errors().report(
        pc::failureText(converter.pc.dos(), "cannot replace the drop files in", converter.outputPath("")));
  }
}

}  // namespace dropmend
