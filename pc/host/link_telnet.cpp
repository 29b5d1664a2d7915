#include "pc/host/link_telnet.h"

#include <string>

#ifdef PC_HAVE_LIBTELNET
#include "pc/host/telnet_library.h"
#endif

namespace pc {

#ifdef PC_HAVE_LIBTELNET

namespace {

// What the door agrees to when the client asks: binary both ways, the door
// echoes (the client must not), no go-ahead either way.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

struct TelnetFraming::State {
  Sink toWire;
  Sink toCaller;
  const TelnetLibrary* library = telnetLibrary();
  telnet_t* telnet = nullptr;
  bool afterCr = false;  // the last data byte was CR
  std::string data;

  static void onEvent(telnet_t*, telnet_event_t* event, void* user) {
    State& s = *static_cast<State*>(user);
    switch (event->type) {
      case TELNET_EV_SEND:
        s.toWire(event->data.buffer, event->data.size);
        break;
      case TELNET_EV_DATA:
        s.deliver(event->data.buffer, event->data.size);
        break;
      default:
        break;  // negotiation, commands and warnings are the protocol's own
    }
  }

  // A client's Enter is CR LF or CR NUL; the door wants the CR alone.
  void deliver(const char* bytes, std::size_t count) {
    data.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const char c = bytes[i];
      const bool dropped = afterCr && (c == '\n' || c == '\0');
      afterCr = c == '\r';
      if (!dropped) data.push_back(c);
    }
    if (!data.empty()) toCaller(data.data(), data.size());
  }
};

TelnetFraming::TelnetFraming(Sink toWire, Sink toCaller) : state_(std::make_unique<State>()) {
  state_->toWire = std::move(toWire);
  state_->toCaller = std::move(toCaller);
  // The link's setting was refused when the library cannot be loaded.
  if (state_->library != nullptr) state_->telnet = state_->library->init(kOptions, &State::onEvent, 0, state_.get());
}

TelnetFraming::~TelnetFraming() {
  if (state_->telnet != nullptr) state_->library->free(state_->telnet);
}

void TelnetFraming::start() {
  if (state_->telnet == nullptr) return;
  const auto negotiate = state_->library->negotiate;
  negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
  negotiate(state_->telnet, TELNET_DO, TELNET_TELOPT_BINARY);
  negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
  negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  negotiate(state_->telnet, TELNET_DO, TELNET_TELOPT_SGA);
}

void TelnetFraming::fromWire(const char* bytes, std::size_t count) {
  if (state_->telnet != nullptr) state_->library->recv(state_->telnet, bytes, count);
}

void TelnetFraming::send(const char* bytes, std::size_t count) {
  if (state_->telnet != nullptr) state_->library->send(state_->telnet, bytes, count);
}

#else  // without libtelnet the setting refuses ",telnet"; this keeps the link code whole

struct TelnetFraming::State {
  Sink toWire;
  Sink toCaller;
};

TelnetFraming::TelnetFraming(Sink toWire, Sink toCaller) : state_(std::make_unique<State>()) {
  state_->toWire = std::move(toWire);
  state_->toCaller = std::move(toCaller);
}
TelnetFraming::~TelnetFraming() = default;
void TelnetFraming::start() {}
void TelnetFraming::fromWire(const char* bytes, std::size_t count) { state_->toCaller(bytes, count); }
void TelnetFraming::send(const char* bytes, std::size_t count) { state_->toWire(bytes, count); }

#endif

}  // namespace pc
