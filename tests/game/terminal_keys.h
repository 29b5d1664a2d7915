/*
 * Holds a table of byte sequences, grouped by terminal, each with the one key that a reader of the
 * caller's line should make of it. Arrows stand for the keypad digits 8, 2, 4 and 6, and Enter for
 * a carriage return. The rows that give no key matter as much, because their bytes contain letters
 * and digits that would count as keystrokes if a sequence were left too early. The table is built
 * once and shared by its users.
 */
#pragma once
// What callers' terminals send, terminal by terminal: their keys as the
// bytes they put on the line, and the replies they volunteer or give to
// questions. Each is a key of the game (an arrow, a keypad digit, Enter)
// or nothing at all.

#include <string>
#include <vector>

namespace tumbla::testing_support {

// One thing a terminal sends, whole from its first byte to its last. A row may hold two sequences
// in a run, as focus in and out does, and still has a single result.
struct TerminalBytes {
  const char* what;
  // A std::string and not a C string, since telnet replies contain NUL bytes. Such a row needs the
  // s suffix on its literal: without it the window size reply would end after its third byte.
  std::string bytes;
  std::string key;  // the key it stands for; empty: none
};

struct TerminalModel {
  const char* name;
  // The same bytes may appear under several terminals, so that each list can be read and changed
  // by itself.
  std::vector<TerminalBytes> sends;
  // Set only for the last model. Its rows include negotiation, which starts with the byte 0xFF,
  // and an Enter sent as CR LF that must count as one key and not two.
  bool telnet = false;  // sent through a telnet client's framing
};

// The table is a static inside an inline function: it is built at the first call, and all files
// that include this header share the one copy.
inline const std::vector<TerminalModel>& terminalModels() {
  using namespace std::string_literals;  // some replies hold NUL bytes
  // The final letter alone does not decide. Shift Down, ESC [ 1 ; 2 B, is still an arrow, but the
  // Linux console's F1, ESC [ [ A, ends in the letter of Up and must give nothing. ESC O A is an
  // arrow, while ESC O P is a function key. Strings opened by ESC ], ESC P, ESC _, ESC ^ or ESC X
  // run to their terminator, and the text inside must be dropped: the title "e" would otherwise
  // leave the game at the menu.
  static const std::vector<TerminalModel> models = {
      {"xterm",
       {
           {"Up", "\x1b[A", "8"},
           {"Down", "\x1b[B", "2"},
           {"Right", "\x1b[C", "6"},
           {"Left", "\x1b[D", "4"},
           {"Up in application mode", "\x1bOA", "8"},
           {"Down in application mode", "\x1bOB", "2"},
           {"Shift Down", "\x1b[1;2B", "2"},
           {"Ctrl Right", "\x1b[1;5C", "6"},
           {"Alt Shift Left", "\x1b[1;4D", "4"},
           {"keypad 2 in application mode", "\x1bOr", "2"},
           {"keypad 6 in application mode", "\x1bOv", "6"},
           {"keypad Enter in application mode", "\x1bOM", "\r"},
           {"Home", "\x1b[H", ""},
           {"End", "\x1b[F", ""},
           {"Home in application mode", "\x1bOH", ""},
           {"F1", "\x1bOP", ""},
           {"F4", "\x1bOS", ""},
           {"Shift F1", "\x1b[1;2P", ""},
           {"Ctrl F4", "\x1b[1;5S", ""},
           {"F5", "\x1b[15~", ""},
           {"F12", "\x1b[24~", ""},
           {"Shift F5", "\x1b[15;2~", ""},
           {"Insert", "\x1b[2~", ""},
           {"Delete", "\x1b[3~", ""},
           {"Page Up", "\x1b[5~", ""},
           {"Page Down", "\x1b[6~", ""},
           {"focus in and out", "\x1b[I\x1b[O", ""},
           {"primary device attributes", "\x1b[?64;1;2;6;9;15;18;21;22c", ""},
           {"secondary device attributes", "\x1b[>41;390;0c", ""},
           {"cursor position report", "\x1b[12;40R", ""},
           {"version (DCS)", "\x1bP>|XTerm(390)\x1b\\", ""},
           {"setting report (DCS)", "\x1bP1$r0;1;33;44m\x1b\\", ""},
           {"background colour (OSC, ST)", "\x1b]11;rgb:0000/0000/0000\x1b\\", ""},
           {"foreground colour (OSC, BEL)", "\x1b]10;rgb:ffff/ffff/ffff\x07", ""},
           {"mode report", "\x1b[?1;2$y", ""},
       }},
      {"older xterm, VTE and Konsole",
       {
           {"Shift Up", "\x1b[2A", "8"},
           {"Shift Down in application mode", "\x1bO2B", "2"},
           {"Ctrl Right in application mode", "\x1bO5C", "6"},
           {"Shift F1", "\x1bO2P", ""},
           {"Shift F2", "\x1bO2Q", ""},
           {"Shift F3", "\x1bO2R", ""},
           {"Shift F4", "\x1bO2S", ""},
           {"Shift F2, full form", "\x1bO1;2Q", ""},
           {"Ctrl keypad 2", "\x1bO5r", "2"},
           {"VTE device attributes", "\x1b[?65;1;9c", ""},
           {"VTE secondary attributes", "\x1b[>65;6800;1c", ""},
           {"Konsole Home and End", "\x1bOH\x1bOF", ""},
           {"window title (OSC)", "\x1b]0;s\x07", ""},
           {"window title (OSC, ST)", "\x1b]0;e\x1b\\", ""},
           {"an APC", "\x1b_Gi=1;OK\x1b\\", ""},
           {"a PM", "\x1b^private\x1b\\", ""},
           {"an SOS", "\x1bXstring\x1b\\", ""},
       }},
      {"PuTTY",
       {
           {"Up", "\x1b[A", "8"},
           {"Ctrl Down", "\x1bOB", "2"},
           {"Right", "\x1b[C", "6"},
           {"keypad 2 in application mode", "\x1bOr", "2"},
           {"keypad Enter in application mode", "\x1bOM", "\r"},
           {"F1", "\x1b[11~", ""},
           {"F4", "\x1b[14~", ""},
           {"Home", "\x1b[1~", ""},
           {"End", "\x1b[4~", ""},
           {"Insert", "\x1b[2~", ""},
           {"Page Down", "\x1b[6~", ""},
           {"primary device attributes", "\x1b[?6c", ""},
       }},
      {"SyncTERM",
       {
           {"Up", "\x1b[A", "8"},
           {"Down", "\x1b[B", "2"},
           {"Right", "\x1b[C", "6"},
           {"keypad 2 in application mode", "\x1bOr", "2"},
           {"keypad 6 in application mode", "\x1bOv", "6"},
           {"Esc then Enter", "\x1b\r", "\r"},
           {"Home", "\x1b[H", ""},
           {"End", "\x1b[K", ""},
           {"Page Up", "\x1b[V", ""},
           {"Page Down", "\x1b[U", ""},
           {"Insert", "\x1b[@", ""},
           {"F1", "\x1bOP", ""},
           {"F3", "\x1bOR", ""},
           {"device attributes", "\x1b[=67;84;101;114;109;1;316c", ""},
           {"cursor position report", "\x1b[25;80R", ""},
           {"font state report", "\x1b[=1;0;0;0;0;0n", ""},
       }},
      {"NetRunner",
       {
           {"Down", "\x1b[B", "2"},
           {"Right", "\x1b[C", "6"},
           {"Home", "\x1b[H", ""},
           {"End", "\x1b[K", ""},
           {"Page Up", "\x1b[V", ""},
           {"Insert", "\x1b[@", ""},
           {"F2", "\x1bOQ", ""},
           {"cursor position report", "\x1b[1;1R", ""},
       }},
      {"Linux console",
       {
           {"Down", "\x1b[B", "2"},
           {"Right", "\x1b[C", "6"},
           {"keypad 2 in application mode", "\x1bOr", "2"},
           {"F1", "\x1b[[A", ""},
           {"F5", "\x1b[[E", ""},
           {"F6", "\x1b[17~", ""},
           {"keypad 5, NumLock off", "\x1b[G", ""},
           {"Home", "\x1b[1~", ""},
           {"Delete", "\x1b[3~", ""},
           {"device attributes", "\x1b[?6c", ""},
       }},
      {"a telnet client",
       {
           {"Down", "\x1b[B", "2"},
           {"Right", "\x1b[C", "6"},
           {"Enter", "\r\n", "\r"},
           {"window size (NAWS)", "\xFF\xFA\x1f\x00\x50\x00\x19\xFF\xF0"s, ""},
           {"terminal type (TTYPE)",
            "\xFF\xFA\x18\x00"
            "ANSI\xFF\xF0"s,
            ""},
           {"an answer to an offer", "\xFF\xFD\x01\xFF\xFB\x1f", ""},
           {"a NOP", "\xFF\xF1", ""},
       },
       true},
  };
  // The reference stays valid until the program ends, so a test may keep pointers to the rows.
  return models;
}

}  // namespace tumbla::testing_support
