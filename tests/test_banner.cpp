// Alone in its program: the banner flag is process-wide, so no other test
// may construct a control PDU first.
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vistrelControl.h>

namespace {
class ProbePdu : public DtVistrelControlPdu {
public:
  explicit ProbePdu(int command = 0) {
    initPdu(36);
    setViewerCommand(static_cast<DtViewerCommand>(command));
  }
};
}  // namespace

TEST(ControlPduBase, BannerPrintedOncePerProcess) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    {
      ProbePdu a;
      ProbePdu b(11);
    }
    ProbePdu c;
    std::cout.flush();
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(out, "Using Ostrel Technologies vistrel control API version 1.2 for Quorvid 5.10.\n");
}
