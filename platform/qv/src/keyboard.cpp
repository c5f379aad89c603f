#include <cerrno>
#include <mutex>
#include <poll.h>
#include <qv/keyboard.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Bytes read from standard input and not yet handed out; the char and the
// line polls share them so that neither loses what the other read.
struct InputState {
  std::mutex lock;
  std::string pending;
  std::string line;  // storage of the last line handed out
  bool ended = false;
};

InputState& input() {
  static InputState s;
  return s;
}

// True when standard input is ready to read without waiting (or has ended).
bool readyToRead(InputState& s) {
  if (s.ended) return false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0 || (p.revents & POLLNVAL)) {
    s.ended = true;
    return false;
  }
  return r > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

// Reads what is waiting into pending without blocking. A read of zero after
// the poll said "ready" is the end of input.
void fillFromPipe(InputState& s, size_t most) {
  if (!readyToRead(s)) return;
  char buf[4096];
  if (most > sizeof buf) most = sizeof buf;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, buf, most);
  } while (n < 0 && errno == EINTR);
  if (n > 0)
    s.pending.append(buf, static_cast<size_t>(n));
  else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
    s.ended = true;
}

// On a terminal a key counts without waiting for the end of the line: switch
// the line discipline off for one non-waiting read, then put it back.
bool readKeyFromTerminal(InputState& s) {
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  char c;
  ssize_t n = read(STDIN_FILENO, &c, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (n == 1) s.pending += c;
  return n == 1;
}

}  // namespace

bool DtPollBlockingInputChar() {
  InputState& s = input();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.pending.empty()) {
    if (isatty(STDIN_FILENO))
      readKeyFromTerminal(s);
    else
      fillFromPipe(s, 1);
  }
  if (s.pending.empty()) return false;
  s.pending.erase(0, 1);
  return true;
}

const char* DtPollBlockingInputLine() {
  InputState& s = input();
  std::lock_guard<std::mutex> g(s.lock);
  fillFromPipe(s, 4096);
  size_t eol = s.pending.find('\n');
  if (eol == std::string::npos) {
    if (!s.ended || s.pending.empty()) return nullptr;
    eol = s.pending.size();  // last line without its end of line
  }
  s.line.assign(s.pending, 0, eol);
  s.pending.erase(0, eol < s.pending.size() ? eol + 1 : eol);
  if (!s.line.empty() && s.line.back() == '\r') s.line.pop_back();
  return s.line.c_str();
}

bool DtInputEnded() {
  InputState& s = input();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.pending.empty()) return false;
  if (!s.ended && !isatty(STDIN_FILENO)) fillFromPipe(s, 4096);
  return s.pending.empty() && s.ended;
}

bool DtInputLineWaiting() {
  InputState& s = input();
  std::lock_guard<std::mutex> g(s.lock);
  return s.pending.find('\n') != std::string::npos || (s.ended && !s.pending.empty());
}

int DtSimpleKeyboard::keybrdTick() {
  const char* line = DtPollBlockingInputLine();
  if (!line) return 0;
  return (line[0] == 'q' || line[0] == 'Q') ? -1 : 0;
}
