// floor_door: the least a door on a TCP line can cost. It connects to the
// benchmark, sends its greeting, then blocks in read() and answers each key
// with the bytes the answer file gives for it, in one write().
//
//   floor_door PORT ANSWER-FILE
//
// The answer file is a run of records: one key byte (0: the greeting), a
// 32-bit little-endian length, that many bytes.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
  std::array<std::string, 256> answers;
  if (std::FILE* in = std::fopen(argv[2], "rb")) {
    for (;;) {
      unsigned char head[5];
      if (std::fread(head, 1, 5, in) != 5) break;
      const std::uint32_t length =
          head[1] | (head[2] << 8) | (head[3] << 16) | (static_cast<std::uint32_t>(head[4]) << 24);
      std::string bytes(length, '\0');
      if (std::fread(bytes.data(), 1, length, in) != length) break;
      answers[head[0]] = std::move(bytes);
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
      const std::string& answer = answers[static_cast<unsigned char>(keys[i])];
      if (!answer.empty() && !writeAll(fd, answer)) return 0;
    }
  }
}
