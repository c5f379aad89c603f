// A program run as a user runs it: its standard input is a pipe the test
// types into (or /dev/null), its standard output and error are collected, and
// it is killed by its pid if it is still running when the object goes.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kTimeout = 20.0;

  // env: extra NAME=value settings on top of the test's own environment.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, bool stdinPipe = true,
               const std::vector<std::pair<std::string, std::string>>& env = {},
               const std::string& workDir = "") {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    int inPipe[2] = {-1, -1}, outPipe[2], errPipe[2];
    if (stdinPipe && pipe(inPipe) != 0) throw std::runtime_error("pipe");
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      if (stdinPipe) {
        dup2(inPipe[0], 0);
        close(inPipe[0]);
        close(inPipe[1]);
      } else {
        int fd = open("/dev/null", O_RDONLY);
        dup2(fd, 0);
        close(fd);
      }
      dup2(outPipe[1], 1);
      dup2(errPipe[1], 2);
      for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
      for (auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
      if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    if (stdinPipe) {
      close(inPipe[0]);
      inFd_ = inPipe[1];
    }
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {inFd_, outFd_, errFd_})
      if (fd >= 0) close(fd);
  }

  // Reads output until text appears on standard output (or error, when
  // onErr) or the time-out passes; true when it appeared.
  bool waitFor(const std::string& text, bool onErr = false, double seconds = kTimeout) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    const std::string& s = onErr ? err_ : out_;
    while (s.find(text) == std::string::npos) {
      if (Clock::now() > deadline || (outFd_ < 0 && errFd_ < 0)) return s.find(text) != std::string::npos;
      drain(10);
    }
    return true;
  }
  // Like waitFor, and the line holding text has ended.
  bool waitForLine(const std::string& text, bool onErr = false, double seconds = kTimeout) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    const std::string& s = onErr ? err_ : out_;
    while (true) {
      size_t at = s.find(text);
      if (at != std::string::npos && s.find('\n', at) != std::string::npos) return true;
      if (Clock::now() > deadline || (outFd_ < 0 && errFd_ < 0)) return false;
      drain(10);
    }
  }
  void type(const std::string& s) {
    if (inFd_ < 0 || write(inFd_, s.data(), s.size()) != static_cast<ssize_t>(s.size()))
      throw std::runtime_error("cannot type into the program");
  }
  // Ends standard input (the program sees end of input).
  void closeInput() {
    if (inFd_ >= 0) close(inFd_);
    inFd_ = -1;
  }
  // Reads output for up to seconds; true when the process has ended and its
  // output is closed.
  bool ended(double seconds = kTimeout) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      drain(10);
      reap();
      if (reaped_ && outFd_ < 0 && errFd_ < 0) return true;
      if (Clock::now() > deadline) return false;
    }
  }
  // Reads whatever output arrives for the given time.
  void pump(double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) drain(10);
  }
  // Lets it take what was sent, then types the quit line.
  bool quit(double settle = 0.3) {
    usleep(static_cast<useconds_t>(settle * 1e6));
    type("q\n");
    return ended();
  }
  void signal(int sig) {
    if (pid_ > 0 && !reaped_) kill(pid_, sig);
  }
  pid_t pid() const { return pid_; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  // Exit status, 128 + signal number when killed, -1 while running.
  int status() const { return status_; }

private:
  void reap() {
    if (reaped_) return;
    int st;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      reaped_ = true;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
  }
  void drain(int ms) {
    std::vector<pollfd> fds;
    if (outFd_ >= 0) fds.push_back({outFd_, POLLIN, 0});
    if (errFd_ >= 0) fds.push_back({errFd_, POLLIN, 0});
    if (fds.empty()) {
      usleep(ms * 1000);
      return;
    }
    if (poll(fds.data(), fds.size(), ms) <= 0) return;
    for (auto& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      ssize_t n = read(p.fd, buf, sizeof buf);
      int& fd = p.fd == outFd_ ? outFd_ : errFd_;
      std::string& to = p.fd == outFd_ ? out_ : err_;
      if (n > 0) {
        to.append(buf, static_cast<size_t>(n));
      } else {
        close(fd);
        fd = -1;
      }
    }
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  int inFd_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
};

// The lines of out that start with prefix; a line still being written is
// left out.
inline std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    if (out.compare(at, prefix.size(), prefix) == 0) found.push_back(out.substr(at, end - at));
  return found;
}

