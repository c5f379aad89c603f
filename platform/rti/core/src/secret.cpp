/*
 * Keeps the shared secret in a file of the current user and compares it with what a peer sends.
 * secretPath picks the file, ensureSecret creates it when it is absent and then goes through
 * readSecret, so a new file passes the same checks as an old one. Failures come back as false with
 * a reason in why.
 */
#include "secret.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvrti {
namespace detail {

namespace {

bool directoryOfMine(const char* path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

std::string secretPath() {
  const char* set = std::getenv("QV_RTI_SECRET");
  if (set && *set) return set;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (directoryOfMine(runtime)) return std::string(runtime) + "/qvrti-secret";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.qvrti-secret";
}

bool readSecret(const std::string& path, std::string& secret, std::string& why) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_NONBLOCK keeps the open
  // from hanging on a FIFO, which the file type check then turns away.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  // Asked of the open descriptor, not the path, so the file checked is the file read even if the
  // path is replaced in between.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    why = path + ": not a regular file of this user";
    return false;
  }
  if (st.st_mode & (S_IRWXG | S_IRWXO)) {
    close(fd);
    why = path + ": other users may read or write it (chmod 600 it)";
    return false;
  }
  char buf[256];
  ssize_t n = ::read(fd, buf, sizeof buf);
  close(fd);
  std::string text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  // A failed read leaves text empty and ends here too. A file written by ensureSecret gives 64
  // characters once its newline is cut.
  if (text.size() < 16) {
    why = path + ": no secret in it";
    return false;
  }
  secret = text;
  return true;
}

bool ensureSecret(const std::string& path, std::string& secret, std::string& why) {
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    unsigned char raw[32];
    std::size_t got = 0;
    while (got < sizeof raw) {
      ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = std::string("no random bytes: ") + std::strerror(errno);
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : raw) {
      // High half first: the byte 0xa7 becomes "a7", so 32 bytes make 64 digits.
      text += hex[b >> 4];
      text += hex[b & 15];
    }
    text += '\n';
    // Written whole under a private name, then linked in: a hub starting at
    // the same moment never reads half a secret, and an existing file wins.
    std::string tmp = path + ".tmp." + std::to_string(getpid());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      why = tmp + ": " + std::strerror(errno);
      return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = close(fd) == 0 && ok;
    // link() fails with EEXIST where rename() would overwrite. Losing that race is no error, since
    // the winner's file is read below.
    if (ok && link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
      why = path + ": " + std::strerror(errno);
      ok = false;
    }
    unlink(tmp.c_str());
    if (!ok) {
      if (why.empty()) why = tmp + ": cannot write it";
      return false;
    }
  }
  return readSecret(path, secret, why);
}

bool sameSecret(const std::string& expected, const std::string& given) {
  // Differences are gathered without leaving the loop early. The length check catches a longer
  // given string, whose tail the loop does not visit, and an empty expected secret matches
  // nothing.
  unsigned char diff = expected.size() == given.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected.size(); ++i)
    diff |= static_cast<unsigned char>(expected[i] ^ (i < given.size() ? given[i] : 0));
  return diff == 0 && !expected.empty();
}

}  // namespace detail
}  // namespace qvrti
