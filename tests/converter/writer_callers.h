#pragma once
// The two callers and the configuration the writers' golden files were
// written for, and a run of the converter set up to write into DOORS under
// its current directory (so that the paths in PCBOARD.DAT read the same on
// every machine).

#include <filesystem>

#include "converter/caller_record.h"
#include "converter/converter_config.h"
#include "converter_test_run.h"

namespace dropmend::testing {

// JOHN DOE on COM2 at 2400 with colour, read from CALLINFO.BBS.
inline CallerRecord goldenRemoteCaller() {
  CallerRecord caller;
  caller.firstName = "JOHN";
  caller.lastName = "DOE";
  caller.baudText = "2400";
  caller.city = "SPRINGFIELD";
  caller.securityLevel = "100";
  caller.minutesLeft = "45";
  caller.graphicsMode = "COLOR";
  caller.password = "SECRET";
  caller.logonTime = "08:05";
  caller.dataPhone = "217-555-0100";
  caller.homePhone = "217-555-0100";
  caller.pageLength = "24";
  caller.localRemote = "REMOT";
  caller.comPort = "COM2";
  caller.birthDate = "01-15-60";
  return caller;
}

// The sysop ADA QUILL at the board's own keyboard, read from DOOR.SYS.
inline CallerRecord goldenLocalCaller() {
  CallerRecord caller;
  caller.firstName = "ADA";
  caller.lastName = "QUILL";
  caller.baudText = "38400";
  caller.city = "CEDAR HOLLOW";
  caller.securityLevel = "255";
  caller.minutesLeft = "300";
  caller.graphicsMode = "NG";
  caller.password = "PW12";
  caller.logonTime = "23:59";
  caller.dataPhone = "555-0199";
  caller.homePhone = "555-0100";
  caller.pageLength = "25";
  caller.localRemote = "LOCAL";
  caller.comPort = "COM0";
  return caller;
}

inline ConverterConfig goldenConfig() {
  ConverterConfig config;
  config.bbsName = "Cedar Hollow BBS";
  config.sysopFirstName = "Ada";
  config.sysopLastName = "Quill";
  config.sysopPassword = "OAKLEAF";
  return config;
}

// A run on 9 March 2007 writing into DOORS (the directory is "doors" on
// disk: names are matched without regard to case).
struct WriterRun : ConverterTestRun {
  explicit WriterRun(const CallerRecord& caller, const char* doorType = "0") {
    std::filesystem::create_directory(dir.path() + "/doors");
    converter.commandLine.doorType = doorType;
    converter.commandLine.outputDir = "DOORS";
    converter.config = goldenConfig();
    converter.caller = caller;
  }
  std::string output(const std::string& name) const { return dir.read("doors/" + name); }
  bool hasOutput(const std::string& name) const { return std::filesystem::exists(dir.path() + "/doors/" + name); }
};

}  // namespace dropmend::testing
