#pragma once
// Score bulletins: this month's top ten, the table the caller sees on the
// top-ten screen, written for the BBS to show (ANSI), to print (plain
// text) and for its web site (HTML).

#include <optional>
#include <string>
#include <string_view>

#include "game/records/top_ten_table.h"
#include "pc/dos/clock.h"
#include "pc/dos/files.h"

namespace tumbla {

enum class BulletinForm { ansi, text, html };

// "ans", "txt" or "html"; anything else is no form.
std::optional<BulletinForm> bulletinForm(std::string_view word);

// Reads the player file under the lock the game takes to record a game, so
// a bulletin never sees a game half recorded; it never creates or writes
// the file. A missing file, or one still holding last month's players, is
// a month without records. Returns the DOS error of a file that is there
// but cannot be read.
int readTopTen(const pc::Dos& dos, pc::Clock& clock, std::string_view playerFile, TopTenTable& top);

// The bulletin's bytes.
std::string ansiBulletin(const TopTenTable& top);  // code page 437 with ANSI colours
std::string textBulletin(const TopTenTable& top);  // code page 437, CR LF
std::string htmlBulletin(const TopTenTable& top);  // UTF-8, no scripts
std::string bulletin(BulletinForm form, const TopTenTable& top);

}  // namespace tumbla
