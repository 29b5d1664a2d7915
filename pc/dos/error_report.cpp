#include "pc/dos/error_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "pc/dos/clock.h"
#include "pc/dos/files.h"
#include "pc/dos/host_path.h"

namespace pc {

namespace {

std::string twoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

void toHostStderr(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fflush(stderr);  // what stdio holds goes first; unchecked, the line goes out regardless
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

void ErrorReport::report(std::string_view text) {
  const std::string line = program_ + ": " + std::string(text);
  reported_ += line + "\n";
  if (stderr_) {
    stderr_(line);
  } else {
    toHostStderr(line);
  }
  if (systemLog_) systemLog_(node_.empty() ? std::string(text) : "node " + node_ + ": " + std::string(text));
  if (log_.empty()) return;
  const DosDate d = clock_.date();
  const DosTime t = clock_.time();
  std::string entry = twoDigits(d.month) + "-" + twoDigits(d.day) + "-" + std::to_string(d.year) + " " +
                      twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second) + " node " +
                      (node_.empty() ? std::string("-") : node_) + " " + line;
  // The log is best effort: a directory that cannot be written is what
  // the line on stderr may be telling.
  const int savedErrno = dos_.lastErrno();
  const std::string savedReason = dos_.lastReason();
  FileWriter log(dos_);
  if (log.append(log_) == kDosOk) log.writeLine(entry);
  if (log.close() != kDosOk) {
    // A log that is not kept must not go unnoticed: the sysop reads why
    // on stderr, beside the line it could not take.
    const std::string unlogged = program_ + ": " + failureText(dos_, "cannot write the error log", log_);
    reported_ += unlogged + "\n";
    if (stderr_) {
      stderr_(unlogged);
    } else {
      toHostStderr(unlogged);
    }
  }
  if (savedErrno != 0) {
    dos_.failed(savedErrno);
  } else {
    dos_.failedFor(savedReason, 0);
  }
}

std::string signalText(int signal) {
  return "stopped by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
}

std::string hostPathForMessage(std::string_view dosPath) {
  std::string path(dosPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const std::string absolute = absoluteHostPath(path);
  return absolute.empty() || absolute.front() != '/' ? path : lexicallyNormalPath(absolute);
}

std::string hostPathForMessage(const Dos& dos, std::string_view dosPath) {
  // Looking the file up must not change the reason the line is about.
  const int savedErrno = dos.lastErrno();
  const std::string savedReason = dos.lastReason();
  std::string host;
  const bool found = dos.resolveExisting(dosPath, host) == kDosOk;
  if (savedErrno != 0) {
    dos.failed(savedErrno);
  } else {
    dos.failedFor(savedReason, 0);
  }
  if (found) return hostPathForMessage(host);
  // Not there: the path as given, from the DOS's current directory.
  std::string path(dosPath);
  const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  if (!absolute && !dos.currentDirectory().empty()) path = dos.currentDirectory() + "/" + path;
  return hostPathForMessage(path);
}

std::string failureText(const Dos& dos, std::string_view what, std::string_view dosPath) {
  const std::string reason = dos.lastReason();
  std::string text = std::string(what) + " " + hostPathForMessage(dos, dosPath);
  if (!reason.empty()) text += ": " + reason;
  return text;
}

}  // namespace pc
