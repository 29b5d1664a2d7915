#pragma once
// A link to a caller through host descriptors: the process's stdin and
// stdout, an inherited descriptor, a TCP connection or a serial device.
//
// What the program sends is gathered until the PC waits (for a key, in a
// delay, or halted waiting for the UART), then handed to the host in one
// write: an answer leaves whole, in one segment, however many pieces the
// program wrote it in. Only a batch larger than any screen is written as it
// fills. While the host takes no more, the link takes no more, and the
// UART's transmitter stays busy.
//
// The caller is gone on end of file, a hang-up, a reset or an I/O error, on
// SIGHUP, and on a serial device when the carrier detect line drops.

#include <sys/time.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/host/byte_queue.h"
#include "pc/host/idle.h"
#include "pc/machine/link.h"

namespace pc {

class TelnetFraming;

class HostLink final : public Link {
 public:
  struct Options {
    std::string name;  // for messages: "PC_COM1"
    int readFd = -1;
    int writeFd = -1;           // the same as readFd but for stdio
    bool ownsFds = false;       // opened by the PC itself: closed at the end
    bool serialDevice = false;  // a real serial port: modem lines, speed, DTR
    bool telnet = false;
    bool utf8 = false;  // the caller's terminal takes UTF-8 (pc/host/link_utf8.h)
  };

  explicit HostLink(Options options);
  ~HostLink() override;
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  // Takes the descriptors over: non-blocking, a terminal in raw mode, no
  // Nagle delay on TCP; on a serial device the carrier is watched. A
  // socket's receive timeout is set once the PC first waits in its read.
  // Everything changed is noted for finish(). Fails with a message.
  bool open(std::string& error);
  // The serial device's speed and modem-control lines as found (the UART
  // starts out as the BBS left the device); false for other links.
  bool deviceState(long& bitsPerSecond, bool& dtr, bool& rts) const;

  void addTo(Idle& idle);
  void removeFrom(Idle& idle);

  // The caller is gone (SIGHUP).
  void hangUp();
  bool connected() const { return connected_; }
  // Writes what still waits (waiting at most `timeoutMs`), then gives the
  // descriptors back as they were found. Runs once.
  void finish(int timeoutMs);
  std::size_t outputWaiting() const { return out_.size() + batched(); }

  // Link
  ModemLines modemLines() const override;
  bool receive(std::uint8_t& byte) override;
  bool canSend() override;
  void send(std::uint8_t byte) override;
  bool offer(std::uint8_t byte) override;
  void configure(const LineSettings& settings) override;

 private:
  class Watch;
  struct Saved;

  void service(short revents, bool reading);
  void flushBeforeWait();
  void checkModemLines();
  bool canWaitAlone() const;
  IdleSource::AloneWait waitAlone(int timeoutMs);
  bool setReceiveTimeout(int timeoutMs);
  void readInput(bool endBehind);
  // What one read brought; false when the line is gone.
  bool take(ssize_t n, const char* buffer);
  void writeOutput();
  std::size_t batched() const;
  void relend(std::size_t size);
  void frame(const char* bytes, std::size_t size);
  void passOn();  // the batch into out_, framed for the wire
  bool outputPending() const { return !out_.empty() || batched() != 0; }
  void lose();
  void toCaller(const char* bytes, std::size_t count);
  void toWire(const char* bytes, std::size_t count);
  bool isSocket(int fd) const;

  Options options_;
  bool connected_ = true;
  bool finished_ = false;
  bool readSocket_ = false;
  bool writeSocket_ = false;
  ModemLines deviceLines_{true, true, true, false};
  ByteQueue in_;
  // What the program sent, as the UART left it in the room this link lent
  // it: passed on to out_ (framed on a telnet line) when written.
  std::unique_ptr<std::uint8_t[]> batch_;
  std::vector<char> out_;   // for the wire
  std::vector<char> utf8_;  // a batch in UTF-8, on its way to the wire
  std::unique_ptr<TelnetFraming> telnet_;
  std::unique_ptr<Watch> readWatch_;
  std::unique_ptr<Watch> writeWatch_;  // only when output has its own descriptor
  std::vector<Saved> saved_;
  std::vector<int> crashSlots_;  // the same, for a crash (pc/dos/crash_restore.h)
  LineSettings applied_;
  bool appliedOnce_ = false;
  std::int64_t modemCheckedMs_ = 0;
  long deviceSpeed_ = 0;
  // The socket's receive timeout this link set (-1: none), and the one it
  // found there, put back at the end.
  int receiveTimeoutMs_ = -1;
  bool receiveTimeoutKept_ = false;
  bool receiveTimeoutRefused_ = false;  // then the link waits in the poll only
  timeval foundReceiveTimeout_{};
};

}  // namespace pc
