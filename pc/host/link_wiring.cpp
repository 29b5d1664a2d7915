/*
 * Builds the host links, ties them to the machine's UARTs and the idle wait, and takes them apart
 * again. For each port in use the order is open, preset the UART, attach, then join the idle wait.
 * Ending can come through the exit chain or the destructor, and both lead to finishAll, which is
 * harmless twice because a link finishes once.
 */
#include "pc/host/link_wiring.h"

#include <csignal>
#include <cstdlib>

#include "pc/dos/exit_chain.h"
#include "pc/host/idle.h"
#include "pc/host/link_open.h"
#include "pc/machine/machine.h"

namespace pc {

namespace {

// How long the end of the program waits for the caller to take the last screen.
constexpr int kFinishTimeoutMs = 2000;
constexpr std::uint8_t kEightNoneOne = uart::lcr::kWordLength;  // 8 data bits, no parity, one stop bit

}  // namespace

std::unique_ptr<LinkWiring> LinkWiring::start(Machine& machine, Idle& idle, ExitChain& exits, std::string& error,
                                              const SettingSource& getenv) {
  std::array<LinkSetting, 4> settings;
  if (!parseComSettings(getenv, settings, error)) return nullptr;
  return start(machine, idle, exits, error, settings);
}

std::unique_ptr<LinkWiring> LinkWiring::start(Machine& machine, Idle& idle, ExitChain& exits, std::string& error,
                                              const std::array<LinkSetting, 4>& settings) {
  std::unique_ptr<LinkWiring> wiring(new LinkWiring(machine, idle, exits));
  LinkWiring* self = wiring.get();
  bool any = false;
  for (int com = 1; com <= 4; ++com) {
    const LinkSetting& setting = settings[com - 1];
    if (setting.kind == LinkSetting::Kind::none) continue;
    const std::string name = "PC_COM" + std::to_string(com);
    HostLink::Options options;
    // Returning here destroys `wiring`, whose destructor detaches and finishes the ports already
    // wired.
    if (!openLinkDescriptors(name, setting, exits, options, error)) return nullptr;
    auto link = std::make_unique<HostLink>(options);
    if (!link->open(error)) return nullptr;

    // The UART starts out as the BBS left the line.
    long bps = 0;
    bool dtr = true;
    bool rts = true;
    if (link->deviceState(bps, dtr, rts) && machine.uart(com) != nullptr) {
      // The divisor is 115200 over the speed: 9600 gives 12, and anything from 115200 up gives 1.
      // An unknown speed gets 3, which is 38400.
      const std::uint16_t divisor = bps > 0 ? static_cast<std::uint16_t>(bps >= 115200 ? 1 : 115200 / bps) : 3;
      machine.uart(com)->preset(kEightNoneOne, divisor,
                                static_cast<std::uint8_t>((dtr ? uart::mcr::kDtr : 0) | (rts ? uart::mcr::kRts : 0)));
    }
    machine.attach(com, link.get());
    link->addTo(idle);
    wiring->usesStdio_ = wiring->usesStdio_ || setting.kind == LinkSetting::Kind::stdio;
    // Moving the unique_ptr leaves the HostLink where it is, so the pointers handed out above stay
    // good.
    wiring->links_[com - 1] = std::move(link);
    any = true;
  }
  if (any) {
    // The procedures hold a bare `self` and may outlive this object. The weak pointer expires with
    // it and turns them into no-ops.
    std::weak_ptr<bool> alive = wiring->alive_;
    // Runs after the program's own exit procedures (the driver's close).
    exits.add([self, alive] {
      if (!alive.expired()) self->finishAll();
    });
    exits.onSignal(SIGHUP, [self, alive] {
      if (!alive.expired()) self->hangUpAll();
    });
  }
  return wiring;
}

LinkWiring::~LinkWiring() {
  for (int com = 1; com <= 4; ++com) {
    if (!links_[com - 1]) continue;
    // Detached before finishing, so that neither the machine nor the idle wait is left with a link
    // about to be destroyed.
    machine_.attach(com, nullptr);
    links_[com - 1]->removeFrom(idle_);
  }
  finishAll();
}

void LinkWiring::finishAll() {
  for (auto& link : links_) {
    // Links finish one after another, so four stuck callers can hold the end up for about 8
    // seconds.
    if (link) link->finish(kFinishTimeoutMs);
  }
}

void LinkWiring::hangUpAll() {
  bool driven = false;
  for (int com = 1; com <= 4; ++com) {
    if (!links_[com - 1]) continue;
    links_[com - 1]->hangUp();
    const Uart* uart = machine_.uart(com);
    // OUT2 on: a driver has the port's interrupt and will notice the loss.
    if (uart != nullptr && (uart->registers().mcr & uart::mcr::kOut2)) driven = true;
  }
  // Reached after all links have been hung up. One driven port is enough to keep the program
  // running.
  if (!driven) exits_.exit(exits_.exitCodeFor(SIGHUP));
}

}  // namespace pc
