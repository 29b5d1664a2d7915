/*
 * Picks the configuration file from the command line and loads its lines into converter.config.
 * readConfig opens the path that configFileName gives and ends the run with Error #1 when it
 * cannot; otherwise readConfigLines takes the fields purely by line position, so a line missing in
 * the middle shifts each later field.
 */
#include "converter/config_file.h"

#include "converter/writers/writers.h"
#include "pc/dos/error_report.h"
#include "pc/dos/exit_codes.h"

namespace dropmend {

// --config wins even when a number is given too. With neither the name is dropmend.cfg;
// configNumber "2" gives dmend2.cfg.
std::string configFileName(const CommandLine& commandLine) {
  if (!commandLine.configFile.empty()) return commandLine.configFile;
  if (commandLine.configNumber.empty()) return "dropmend.cfg";
  return "dmend" + commandLine.configNumber.str() + ".cfg";
}

void readConfigLines(pc::TextReader& file, ConverterConfig& config) {
  using C = ConverterConfig;
  config.bbsName = file.readLine().left(C::kBbsNameWidth);
  config.sysopFirstName = file.readLine().left(C::kSysopNameWidth);
  config.sysopLastName = file.readLine().left(C::kSysopNameWidth);
  // One pass per flag byte, so this loop moves the file on by four lines before userFilePath is
  // read.
  for (CountedString& flags : config.flagTexts) flags = file.readLine().left(C::kFlagTextWidth);
  config.userFilePath = file.readLine().left(C::kUserFilePathWidth);
  config.sysopPassword = file.readLine();
}

void readConfig(Converter& converter) {
  pc::TextReader file(converter.pc.dos());
  const std::string path = configFileName(converter.commandLine);
  if (file.open(path) != pc::kDosOk) {
    const CommandLine& commandLine = converter.commandLine;
    // A file named with --config is named in the message as it was given.
    const CountedString message =
        commandLine.configFile.empty()
            ? "Error #1 Dropmend.cfg or Dmend" + commandLine.configNumber.str() + ".cfg missing. Please read the docs!"
            : "Error #1 " + commandLine.configFile + " missing. Please read the docs!";
    showErrorScreen(converter, {message}, pc::kExitBadSetting,
                    pc::failureText(converter.pc.dos(), "cannot read the configuration file", path));
  }
  readConfigLines(file, converter.config);
  file.close();
}

}  // namespace dropmend
