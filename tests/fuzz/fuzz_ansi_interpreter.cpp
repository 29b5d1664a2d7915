// Any byte stream written to the console, cut anywhere: ANSI.SYS keeps the
// cursor on the screen and never reads or writes outside it, the presenter
// turns whatever is there into terminal output, and the same bytes read as
// keys decode without leaving anything unaccounted. The first byte picks
// where the stream is cut.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/bios/console.h"
#include "pc/host/host_keyboard.h"
#include "pc/host/presenter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = data[0] % (bytes.size() + 1);

  pc::Console console;
  console.write(bytes.substr(0, cut));
  console.writeDirect(bytes.substr(0, cut / 2));
  console.write(bytes.substr(cut));
  const pc::ScreenModel& screen = console.screen();
  if (screen.cursorRow() < 1 || screen.cursorRow() > pc::ScreenModel::kRows || screen.cursorCol() < 1 ||
      screen.cursorCol() > pc::ScreenModel::kCols)
    std::abort();
  if (screen.dump().empty()) std::abort();
  static const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pc::Presenter presenter(devNull);
  presenter.present(screen);
  presenter.finish(screen);

  std::string pending(bytes);
  pc::ByteQueue keys;
  pc::HostKeyboard::decode(pending, keys, false);
  pc::HostKeyboard::decode(pending, keys, true);
  if (!pending.empty()) std::abort();  // once flushed, every byte is a key or dropped
  return 0;
}
