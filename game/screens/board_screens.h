#pragma once
// The board's fixed screens as the bytes that are sent: for the senders in
// screens.h, and for whoever needs to send one from elsewhere.

#include <string_view>

namespace tumbla {

std::string_view menuScreen();     // clears, then the whole board with the menu box
std::string_view menuBoxScreen();  // rows 2-12: the dice box with the menu box
std::string_view boardRepaint();   // the board without the menu box, score cells left alone
std::string_view titleBoxScreen();
std::string_view pointsBoxScreen();
std::string_view supportScreen();
std::string_view syntaxScreen();

}  // namespace tumbla
