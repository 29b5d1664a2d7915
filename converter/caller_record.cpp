/*
 * Splits and joins the caller's name, answers questions about a filled record, and cleans its
 * text. A reader stores its lines in the record and passes the name line to setName;
 * neutraliseCallerText then goes over the stored fields. The date and time texts come from the
 * clock instead, with twoDigits keeping their parts at a fixed width.
 */
#include "converter/caller_record.h"

#include <string>

namespace dropmend {

namespace {

// A number below 10 gets a leading "0".
std::string twoDigits(int value) {
  std::string text = std::to_string(value);
  return value < 10 ? "0" + text : text;
}

}  // namespace

CountedString CallerRecord::fullName() const {
  if (firstName.empty() || lastName.empty()) return firstName + lastName.view();
  return firstName + " " + lastName.view();
}

bool CallerRecord::usesColour() const { return graphicsMode == "COLOR" || graphicsMode == "GR"; }

bool CallerRecord::isLocalCall() const { return localRemote == "LOCAL"; }

void CallerRecord::refreshToday(pc::Clock& clock) {
  const pc::DosDate date = clock.date();
  // The four-digit year without its first two characters: 2005 gives "05".
  const std::string year = std::to_string(date.year).substr(2);
  const std::string month = twoDigits(date.month);
  const std::string day = twoDigits(date.day);
  // 5 March 2005 gives 050305 here and 03-05-05 below.
  todayYYMMDD = year + month + day;
  todayMMDDYY = month + "-" + day + "-" + year;
}

void CallerRecord::setName(std::string_view nameLine) {
  const std::size_t start = nameLine.find_first_not_of(' ');
  // A line of blanks has no start, so the whole view is dropped and both names end up empty.
  nameLine.remove_prefix(start == std::string_view::npos ? nameLine.size() : start);
  const std::size_t blank = nameLine.find(' ');
  if (blank == std::string_view::npos) {
    firstName = nameLine;
    lastName = "";
    return;
  }
  firstName = nameLine.substr(0, blank);
  // blank + 1 is at most the line's length, so "Ann " gives an empty last name and substr does not
  // throw.
  lastName = nameLine.substr(blank + 1, kLastNameWidth);
}

void neutraliseCallerText(CallerRecord& caller) {
  for (CountedString* field :
       {&caller.firstName, &caller.lastName, &caller.baudText, &caller.city, &caller.securityLevel, &caller.minutesLeft,
        &caller.graphicsMode, &caller.password, &caller.logonTime, &caller.dataPhone, &caller.homePhone,
        &caller.pageLength, &caller.localRemote, &caller.comPort, &caller.birthDate, &caller.node}) {
    CountedString plain;
    for (char c : field->view()) {
      // Where char is signed, bytes from 128 up would be negative, count as below 32 and become
      // blanks.
      const auto byte = static_cast<unsigned char>(c);
      plain += byte < 32 || byte == 127 ? ' ' : c;
    }
    *field = plain;
  }
}

long decimalValue(std::string_view text) { return pc::decimalOrZero(text); }

CountedString currentTimeText(pc::Clock& clock) {
  const pc::DosTime time = clock.time();
  return twoDigits(time.hour) + ":" + twoDigits(time.minute);
}

}  // namespace dropmend
