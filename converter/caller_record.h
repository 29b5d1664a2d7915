#pragma once
// The one caller of a run: filled by one input reader (CALLINFO.BBS or
// DOOR.SYS), read by the one writer of the door type. Every field is text,
// as the drop files carry it; a reader cuts each line to the field's width
// and leaves fields its file does not give empty.

#include <cstddef>
#include <string_view>

#include "pc/dos/clock.h"
#include "pc/dos/counted_string.h"

namespace dropmend {

using pc::CountedString;

struct CallerRecord {
  // How many leading characters of an input line a reader keeps.
  static constexpr std::size_t kLastNameWidth = 15;
  // Six digits: the fastest serial speeds (115200 and up) stay whole.
  static constexpr std::size_t kBaudWidth = 6;
  static constexpr std::size_t kCityWidth = 30;
  static constexpr std::size_t kSecurityWidth = 5;
  static constexpr std::size_t kMinutesWidth = 4;
  static constexpr std::size_t kLogonTimeWidth = 5;
  static constexpr std::size_t kPhoneWidth = 12;
  static constexpr std::size_t kPageLengthWidth = 2;
  static constexpr std::size_t kLocalRemoteWidth = 5;
  static constexpr std::size_t kComPortWidth = 4;
  static constexpr std::size_t kBirthDateWidth = 8;
  static constexpr std::size_t kNodeWidth = 5;

  CountedString firstName;      // the name up to its first blank; a one-word name whole
  CountedString lastName;       // the name after its first blank (15)
  CountedString baudText;       // connection speed, "2400", "115200" (6)
  CountedString city;           // (30)
  CountedString securityLevel;  // decimal text (5)
  CountedString minutesLeft;    // decimal text (4)
  CountedString graphicsMode;   // "COLOR"/"MONO" or "GR"/"NG"
  CountedString password;       // (15 from CALLINFO.BBS, 12 from DOOR.SYS)
  CountedString logonTime;      // HH:MM (5)
  CountedString dataPhone;      // (12)
  CountedString homePhone;      // (12)
  CountedString pageLength;     // screen lines, decimal text (2)
  CountedString localRemote;    // "LOCAL" or "REMOT" (5)
  CountedString comPort;        // "COM0" to "COM4" (4)
  CountedString birthDate;      // as the BBS wrote it (8)
  CountedString node;           // the BBS's node number, where the drop file gives it (failure lines)
  CountedString todayMMDDYY;    // set by refreshToday
  CountedString todayYYMMDD;    // set by refreshToday

  // firstName, one blank, lastName; a name with one part empty is that
  // part alone, with no blank before or after it.
  CountedString fullName() const;
  // graphicsMode is exactly "COLOR" or exactly "GR".
  bool usesColour() const;
  // localRemote is exactly "LOCAL".
  bool isLocalCall() const;
  // Sets todayMMDDYY and todayYYMMDD from the clock's date.
  void refreshToday(pc::Clock& clock);
  // Splits a name line at its first blank into firstName and lastName (15);
  // a line without a blank is all firstName, with lastName empty, as hosts
  // write a caller who has no last name. Leading blanks are not part of it.
  void setName(std::string_view nameLine);
};

// Every text the input drop file gave, made harmless for the files written
// from it and the screens a door shows them on: each control character
// (0 to 31 and 127, ESC among them) becomes a blank, as the game shows a
// name. Every reader's record goes through it before a writer sees it.
void neutraliseCallerText(CallerRecord& caller);

// The number in a text field: leading blanks, an optional sign, then digits
// to the end of the text; anything else is 0. A 16-bit field keeps the low
// 16 bits.
long decimalValue(std::string_view text);

// The clock's local time as HH:MM, seconds dropped.
CountedString currentTimeText(pc::Clock& clock);

}  // namespace dropmend
