// floor_door: the least a door on a TCP line can cost. It connects to the
// benchmark, sends its greeting, then blocks in read() and answers each key
// with the bytes the answer file gives for it, in one write().
//
//   floor_door PORT ANSWER-FILE
//
// The answer file is a run of records: one key byte (0: the greeting), a
// 32-bit little-endian length, that many bytes. Plain C library only, so
// that no C++ runtime is mapped: the floor of memory too.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Answer {
  char* bytes = nullptr;
  std::size_t size = 0;
};

bool writeAll(int fd, const Answer& answer) {
  std::size_t done = 0;
  while (done < answer.size) {
    const ssize_t n = ::write(fd, answer.bytes + done, answer.size - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor_door PORT ANSWER-FILE\n");
    return 2;
  }
  static Answer answers[256];
  if (std::FILE* in = std::fopen(argv[2], "rb")) {
    for (;;) {
      unsigned char head[5];
      if (std::fread(head, 1, 5, in) != 5) break;
      const std::uint32_t length =
          head[1] | (head[2] << 8) | (head[3] << 16) | (static_cast<std::uint32_t>(head[4]) << 24);
      Answer& answer = answers[head[0]];
      std::free(answer.bytes);
      answer.bytes = static_cast<char*>(std::malloc(length > 0 ? length : 1));
      answer.size = length;
      if (answer.bytes == nullptr || std::fread(answer.bytes, 1, length, in) != length) break;
    }
    std::fclose(in);
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(std::atoi(argv[1])));
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 1;
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (!writeAll(fd, answers[0])) return 1;
  char keys[256];
  for (;;) {
    const ssize_t got = ::read(fd, keys, sizeof keys);
    if (got <= 0) return 0;
    for (ssize_t i = 0; i < got; ++i) {
      const Answer& answer = answers[static_cast<unsigned char>(keys[i])];
      if (answer.size > 0 && !writeAll(fd, answer)) return 0;
    }
  }
}
