#pragma once
// The PC's COM ports wired to host links from the settings PC_COM1 to
// PC_COM4, read once at start. Each link is polled by the PC's idle wait;
// SIGHUP drops every carrier; at the end each link writes what still waits
// and gives its descriptors back as they were found.

#include <array>
#include <memory>
#include <string>

#include "pc/host/link_host.h"
#include "pc/host/link_setting.h"

namespace pc {

class ExitChain;
class Idle;
class Machine;

class LinkWiring {
 public:
  // Opens every port's link (listen: waits here for its caller) and wires
  // it to the machine. On a wrong setting or a link that cannot be opened,
  // fills `error` with a message naming it and returns nullptr.
  static std::unique_ptr<LinkWiring> start(Machine& machine, Idle& idle, ExitChain& exits, std::string& error,
                                           const SettingSource& getenv);
  // The same for settings already parsed.
  static std::unique_ptr<LinkWiring> start(Machine& machine, Idle& idle, ExitChain& exits, std::string& error,
                                           const std::array<LinkSetting, 4>& settings);
  ~LinkWiring();
  LinkWiring(const LinkWiring&) = delete;
  LinkWiring& operator=(const LinkWiring&) = delete;

  HostLink* link(int com) { return (com >= 1 && com <= 4) ? links_[com - 1].get() : nullptr; }
  // True when a port uses the process's stdin and stdout (no local screen there).
  bool usesStdio() const { return usesStdio_; }

  // SIGHUP: every caller is gone. A program that drives no port is ended
  // as it would be without this answer.
  void hangUpAll();

 private:
  LinkWiring(Machine& machine, Idle& idle, ExitChain& exits) : machine_(machine), idle_(idle), exits_(exits) {}
  void finishAll();

  Machine& machine_;
  Idle& idle_;
  ExitChain& exits_;
  std::array<std::unique_ptr<HostLink>, 4> links_;
  bool usesStdio_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the exit chain's procedures
};

}  // namespace pc
