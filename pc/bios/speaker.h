#pragma once
// The PC speaker: a tone of a frequency for a time. On the host it is the
// terminal's bell, or nothing; tests record the tones.

#include <vector>

namespace pc {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void sound(int hz, int ms) = 0;  // starts the tone; the PC waits `ms`
};

class SilentSpeaker final : public Speaker {
 public:
  void sound(int, int) override {}
};

// Rings the host terminal's bell.
class BellSpeaker final : public Speaker {
 public:
  explicit BellSpeaker(int fd) : fd_(fd) {}
  void sound(int hz, int ms) override;

 private:
  int fd_;
};

class RecordingSpeaker final : public Speaker {
 public:
  struct Tone {
    int hz;
    int ms;
  };
  void sound(int hz, int ms) override { tones.push_back({hz, ms}); }
  std::vector<Tone> tones;
};

}  // namespace pc
