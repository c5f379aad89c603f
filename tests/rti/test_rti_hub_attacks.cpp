// The hub against a hostile or careless peer of the same user: a raw client
// on its socket sends what no federate library would. After each attack two
// other federates must still exchange updates, and the hub must hold no more
// descriptors and memory than before it.
#include "rtiCoreSupport.h"

#include <childProcess.h>
#include <gtest/gtest.h>
#include <catalog.h>
#include <transport.h>
#include <wire.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Under AddressSanitizer freed memory waits in its quarantine instead of
// going back to the system: the hub's memory is not compared there.
#if defined(__SANITIZE_ADDRESS__)
#define HUB_RSS_COMPARABLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUB_RSS_COMPARABLE 0
#endif
#endif
#ifndef HUB_RSS_COMPARABLE
#define HUB_RSS_COMPARABLE 1
#endif

namespace {

using namespace qvrti;
using Env = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

std::string be32(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string rawFrame(wire::Type type, const std::string& body) {
  return be32(wire::kMagic) + std::string{char(wire::kVersion), char(type), 0, 0} + be32(std::uint32_t(body.size())) +
         body;
}

// ------------------------------------------------------------ the hub's view
int fdCount(pid_t pid) {
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return -1;
  int n = 0;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n - 1;  // the directory stream itself is not the hub's
}

long rssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(all.substr(all.rfind(')') + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoul(field);
    if (i == 15) stime = std::stoul(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::string openFilesLimit(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Max open files", 0) == 0) {
      std::istringstream w(line.substr(14));
      std::string soft, hard;
      w >> soft >> hard;
      return soft + " " + hard;
    }
  return "";
}

// ------------------------------------------------------------ a raw client
class Raw {
public:
  explicit Raw(int fd) : fd_(fd) {}
  ~Raw() {
    if (fd_ >= 0) close(fd_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  static std::unique_ptr<Raw> unixSocket(const std::string& federation) {
    std::string name = detail::hubSocketName(federation);
    sockaddr_un sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path + 1, name.data(), name.size());
    auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0) {
      if (fd >= 0) close(fd);
      return nullptr;
    }
    return std::make_unique<Raw>(fd);
  }
  static std::unique_ptr<Raw> tcp(int port) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
      if (fd >= 0) close(fd);
      return nullptr;
    }
    return std::make_unique<Raw>(fd);
  }

  bool send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The next whole frame, or "" when the hub closed the connection or
  // nothing came in time.
  std::string frame(double seconds = 10.0) {
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
      std::size_t n = in_.size() >= wire::kHeaderSize ? wire::frameSize(in_.data(), in_.size()) : 0;
      if (n > 0) {
        std::string f = in_.substr(0, n);
        in_.erase(0, n);
        return f;
      }
      if (!fill(end)) return "";
    }
  }
  // A frame of the given type, skipping others.
  std::string frameOf(wire::Type type, double seconds = 10.0) {
    for (;;) {
      std::string f = frame(seconds);
      if (f.empty() || wire::frameType(f.data()) == type) return f;
    }
  }
  // True once the hub has closed the connection (whatever came before).
  bool closedByHub(double seconds = 10.0) {
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (fill(end)) in_.clear();
    return eof_;
  }

  // Joins; returns the reply's whole frame ("" when none came).
  std::string join(const std::string& federation, const std::string& name, std::vector<wire::Module> modules = {}) {
    wire::JoinMsg m;
    m.request = 1;
    m.federation = federation;
    m.federateName = name;
    m.federateType = "raw";
    m.modules = std::move(modules);
    if (!send(wire::encode(m))) return "";
    return frameOf(wire::Type::JoinReply);
  }

private:
  bool fill(Clock::time_point end) {
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[65536];
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        eof_ = true;
        return false;
      }
      in_.append(buf, static_cast<std::size_t>(n));
      return true;
    }
  }
  int fd_;
  std::string in_;
  bool eof_ = false;
};


// ------------------------------------------------------------ the fixture
class HubAttacks : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    domain_ = std::string("attack-") + info->name() + "-" + std::to_string(getpid());
    env_ = {{"QV_RTI_DOMAIN", domain_}, {"QV_RTI_IDLE", "120"}, {"QV_RTI_EXEC", RTI_HUB},
            {"QV_RTI_UNJOINED", "1"}};
    setenv("QV_RTI_DOMAIN", domain_.c_str(), 1);  // the raw clients' socket name
  }
  void TearDown() override {
    feds_.clear();
    hub_.reset();
  }

  // Starts the hub by hand (its pid and its log are the test's), with extra
  // settings, optionally under a shell line that sets limits first.
  void startHub(const Env& extra = {}, const std::string& shellPrefix = "") {
    env_.insert(env_.end(), extra.begin(), extra.end());
    if (shellPrefix.empty())
      hub_ = std::make_unique<ChildProcess>(RTI_HUB, std::vector<std::string>{fed_}, false, env_);
    else
      hub_ = std::make_unique<ChildProcess>(
          "/bin/sh", std::vector<std::string>{"-c", shellPrefix + "; exec \"$0\" \"$1\"", RTI_HUB, fed_}, false,
          env_);
    for (int i = 0; i < 200 && !Raw::unixSocket(fed_); ++i) usleep(20 * 1000);
    // A first exchange creates the federation and warms the hub up: what it
    // holds now is what it must come back to.
    exchange();
    settled();
    fds_ = fdCount(hub_->pid());
    rss_ = rssKb(hub_->pid());
  }

  ChildProcess& probe(const std::vector<std::string>& args) {
    std::vector<std::string> a{"fed=" + fed_, "fom=" + testFom("CoreTest.xml")};
    a.insert(a.end(), args.begin(), args.end());
    feds_.push_back(std::make_unique<ChildProcess>(RTI_PROBE, a, true, env_));
    return *feds_.back();
  }

  // Two federates that did not take part in the attack still exchange
  // updates and interactions through the hub.
  void exchange() {
    ChildProcess& sub = probe({"role=sub", "name=sub" + std::to_string(round_ + 1)});
    ASSERT_TRUE(sub.waitForLine("joined", false, 60.0)) << sub.out() << sub.err();
    exchangeWith({&sub});
    EXPECT_TRUE(sub.quit());
    feds_.clear();
  }

  // A new publisher sends three updates and an interaction; every listener
  // gets them.
  void exchangeWith(const std::vector<ChildProcess*>& listeners) {
    std::string n = std::to_string(++round_);
    ChildProcess& pub = probe({"role=pub", "name=pub" + n, "object=Jet" + n, "count=3", "chat=1"});
    ASSERT_TRUE(pub.waitForLine("sent 3", false, 60.0)) << pub.out() << pub.err();
    for (ChildProcess* sub : listeners) {
      EXPECT_TRUE(sub->waitForLine("receive Chat 1")) << sub->out();
      for (int i = 0; i < 100 && count(sub->out(), "reflect ") < 3; ++i) sub->pump(0.1);
      EXPECT_EQ(count(sub->out(), "reflect "), 3) << sub->out();
    }
    EXPECT_TRUE(pub.quit());
  }

  // The hub is back where it was: as many descriptors, no more memory than
  // a little heap noise.
  void backWhereItWas() {
    settled();
    EXPECT_EQ(fdCount(hub_->pid()), fds_);
    if (HUB_RSS_COMPARABLE) {
      EXPECT_LT(rssKb(hub_->pid()), rss_ + 4096) << "before: " << rss_ << " kB";
    }
  }

  // Waits until the hub's descriptor count stops moving.
  void settled() {
    int last = -2;
    for (int i = 0; i < 100; ++i) {
      int now = fdCount(hub_->pid());
      if (now == last) return;
      last = now;
      usleep(150 * 1000);
    }
  }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  std::string fed_ = "Attacked";
  std::string domain_;
  Env env_;
  std::unique_ptr<ChildProcess> hub_;
  std::vector<std::unique_ptr<ChildProcess>> feds_;
  int round_ = 0;
  int fds_ = 0;
  long rss_ = 0;
};

}  // namespace

// A raw federate joins, registers an object both listeners discover, then
// sends what the hub must not pass on.
TEST_F(HubAttacks, AMalformedUpdateOrInteractionClosesOnlyItsSender) {
  startHub();
  struct Case {
    const char* what;
    std::string (*frame)(ObjectInstanceHandle, AttributeHandle, InteractionClassHandle);
  };
  const Case cases[] = {
      {"update ending after its one value",
       [](ObjectInstanceHandle o, AttributeHandle a, InteractionClassHandle) {
         return rawFrame(wire::Type::Update, be32(o) + be32(0) + be32(1) + be32(a) + be32(4) + "evil");
       }},
      {"interaction of a class and seven bytes of 0xff",
       [](ObjectInstanceHandle, AttributeHandle, InteractionClassHandle c) {
         return rawFrame(wire::Type::Interaction, be32(c) + std::string(7, '\xff'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess& one = probe({"role=sub", "name=one"});
    ChildProcess& two = probe({"role=sub", "name=two"});
    ASSERT_TRUE(one.waitForLine("joined")) << one.out() << one.err();
    ASSERT_TRUE(two.waitForLine("joined")) << two.out() << two.err();
    auto raw = Raw::unixSocket(fed_);
    ASSERT_TRUE(raw);
    std::string reply = raw->join(fed_, "raw");
    ASSERT_FALSE(reply.empty());
    // The handles as every federate numbers them from the same FOM.
    auto joined = wire::decodeBody<wire::JoinReplyMsg>(reply.data() + wire::kHeaderSize,
                                                        reply.size() - wire::kHeaderSize);
    ASSERT_EQ(joined.status, 0u) << joined.message;
    Catalog cat(static_cast<FomFlavour>(joined.flavour));
    for (const auto& m : joined.modules) cat.add(readFomText(m.text, m.source, cat.flavour()));
    ObjectClassHandle vehicle = cat.findObjectClass("Vehicle");
    AttributeHandle position = cat.findAttribute(vehicle, "Position");
    wire::PublishObjectMsg pub;
    pub.cls = vehicle;
    pub.attributes = {position};
    wire::RegisterMsg reg;
    reg.request = 2;
    reg.cls = vehicle;
    reg.name = "Bait";
    reg.owned = pub.attributes;
    ASSERT_TRUE(raw->send(wire::encode(pub) + wire::encode(reg)));
    std::string r = raw->frameOf(wire::Type::Reply);
    ASSERT_FALSE(r.empty());
    ObjectInstanceHandle bait =
        wire::decodeBody<wire::ReplyMsg>(r.data() + wire::kHeaderSize, r.size() - wire::kHeaderSize).handle;
    ASSERT_TRUE(one.waitForLine("discover " + std::to_string(bait) + " Bait"));
    ASSERT_TRUE(two.waitForLine("discover " + std::to_string(bait) + " Bait"));
    raw->send(c.frame(bait, position, cat.findInteractionClass("Chat")));
    EXPECT_TRUE(raw->closedByHub());
    EXPECT_TRUE(one.waitForLine("remove " + std::to_string(bait)));
    EXPECT_TRUE(two.waitForLine("remove " + std::to_string(bait)));
    raw.reset();
    exchangeWith({&one, &two});
    EXPECT_EQ(one.out().find("lost"), std::string::npos) << one.out();
    EXPECT_EQ(two.out().find("lost"), std::string::npos) << two.out();
    feds_.clear();
    backWhereItWas();
  }
}

// Idle connections past the descriptor limit: the hub raises its soft limit
// to the hard one, then pauses accepting (saying so once) instead of
// spinning, and drops connections that never join.
TEST_F(HubAttacks, OutOfDescriptorsTheHubWaitsQuietlyAndRecovers) {
  startHub({}, "ulimit -S -n 48 && ulimit -H -n 96");
  EXPECT_EQ(openFilesLimit(hub_->pid()), "96 96");
  std::vector<std::unique_ptr<Raw>> idle;
  for (int i = 0; i < 160; ++i)
    if (auto r = Raw::unixSocket(fed_)) idle.push_back(std::move(r));
  ASSERT_GT(idle.size(), 96u);
  usleep(200 * 1000);
  double before = cpuSeconds(hub_->pid());
  usleep(700 * 1000);  // within the unjoined time: the hub is full meanwhile
  EXPECT_LT(cpuSeconds(hub_->pid()) - before, 0.2) << "the hub spins";
  // They never join: after the unjoined time each one goes, the queued ones too.
  int closed = 0;
  for (auto& r : idle) closed += r->closedByHub(15.0) ? 1 : 0;
  EXPECT_EQ(closed, static_cast<int>(idle.size()));
  idle.clear();
  exchange();
  hub_->pump(0.2);
  EXPECT_EQ(count(hub_->err(), "pausing new connections"), 1) << hub_->err();
  backWhereItWas();
}

// Frames announced but never finished: a frame over the largest one goes
// at its header, unfinished bytes past the per-connection or total limit
// close the connection holding the most.
TEST_F(HubAttacks, UnfinishedFramesHoldOnlyWhatTheLimitsAllow) {
  startHub({{"QV_RTI_MAX_FRAME", "2000000"}, {"QV_RTI_MAX_PENDING", "2000000"},
            {"QV_RTI_MAX_PENDING_TOTAL", "6000000"}, {"QV_RTI_UNJOINED", "60"}});
  // Eight times a 64 MiB body, all but its last byte sent: refused at the header.
  std::vector<std::unique_ptr<Raw>> big;
  for (int i = 0; i < 8; ++i) {
    auto r = Raw::unixSocket(fed_);
    ASSERT_TRUE(r);
    std::string head = rawFrame(wire::Type::Join, "").substr(0, 8) + be32(64u << 20);
    r->send(head + std::string(1 << 20, 'x'));
    big.push_back(std::move(r));
  }
  for (auto& r : big) EXPECT_TRUE(r->closedByHub());
  big.clear();
  // Eight bodies within the largest frame, each all but one byte: the hub
  // holds at most the total.
  std::vector<std::unique_ptr<Raw>> open;
  const std::size_t body = 1900000;
  for (int i = 0; i < 8; ++i) {
    auto r = Raw::unixSocket(fed_);
    ASSERT_TRUE(r);
    std::string frame = rawFrame(wire::Type::Join, std::string(body, 'x'));
    frame.pop_back();
    r->send(frame);
    open.push_back(std::move(r));
    if (HUB_RSS_COMPARABLE) {
      EXPECT_LT(rssKb(hub_->pid()), rss_ + 6000000 / 1024 + 4096);
    }
  }
  int closed = 0;
  for (auto& r : open) closed += r->closedByHub(1.0) ? 1 : 0;
  EXPECT_GE(closed, 5);  // at most three unfinished frames fit in the total
  if (HUB_RSS_COMPARABLE) {
    EXPECT_LT(rssKb(hub_->pid()), rss_ + 6000000 / 1024 + 4096);
  }
  open.clear();
  exchange();
  backWhereItWas();
}

// The same module with every join: the FOM the hub hands out stays as it is.
TEST_F(HubAttacks, JoinsBringingTheSameModuleDoNotGrowTheFom) {
  startHub();
  std::ifstream in(testFom("CoreTestExtra.xml"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t first = 0;
  for (int i = 0; i < 60; ++i) {
    auto r = Raw::unixSocket(fed_);
    ASSERT_TRUE(r);
    std::string reply = r->join(fed_, "again" + std::to_string(i), {{"CoreTestExtra.xml", text}});
    ASSERT_FALSE(reply.empty());
    if (i == 0) first = reply.size();
    EXPECT_LE(reply.size(), first + 64) << "join " << i;  // the federate list grows by nothing: each left
  }
  exchange();
  backWhereItWas();
}

namespace {

int freeTcpPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
    port = ntohs(sa.sin_port);
  close(fd);
  return port;
}

std::string adminShutdown(const std::string& federation) {
  wire::AdminMsg m;
  m.request = 9;
  m.federation = federation;
  m.text = "taken over";
  return wire::encode(wire::Type::AdminShutdown, m);
}

}  // namespace

// Over TCP the hub takes nothing from a peer before it has shown the
// user's secret, which the hub writes at start into a file only the user
// can read.
TEST_F(HubAttacks, TcpPeersMustShowTheSecretFirst) {
  char dir[] = "/tmp/qvrtiSecretXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string secretFile = std::string(dir) + "/secret";
  const int port = freeTcpPort();
  startHub({{"QV_RTI_TCP", "127.0.0.1:" + std::to_string(port)}, {"QV_RTI_SECRET", secretFile}});
  // The warm-up exchange already went over TCP with the right secret.
  struct stat st;
  ASSERT_EQ(stat(secretFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, getuid());
  std::string secret;
  std::getline(std::ifstream(secretFile), secret);
  EXPECT_EQ(secret.size(), 64u);

  // Raw peers: no secret, a wrong one, the right one.
  auto none = Raw::tcp(port);
  ASSERT_TRUE(none);
  none->send(adminShutdown(fed_));
  EXPECT_TRUE(none->closedByHub());
  auto wrong = Raw::tcp(port);
  ASSERT_TRUE(wrong);
  std::string guess = secret;
  guess[0] = guess[0] == '0' ? '1' : '0';
  wrong->send(wire::encode(wire::HelloMsg{guess}) + adminShutdown(fed_));
  EXPECT_TRUE(wrong->closedByHub());
  auto right = Raw::tcp(port);
  ASSERT_TRUE(right);
  wire::AdminMsg list;
  list.request = 3;
  list.federation = fed_;
  right->send(wire::encode(wire::HelloMsg{secret}) + wire::encode(wire::Type::AdminList, list));
  std::string reply = right->frameOf(wire::Type::Reply);
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(wire::decodeBody<wire::ReplyMsg>(reply.data() + wire::kHeaderSize, reply.size() - wire::kHeaderSize)
                .text.rfind("federation " + fed_, 0),
            0u);
  right.reset();

  // Federates: without the file, or with another secret in it, they do not get in.
  const std::string other = std::string(dir) + "/other";
  {
    std::ofstream out(other);
    out << std::string(64, 'a') << "\n";
  }
  chmod(other.c_str(), 0600);
  struct Case {
    const char* what;
    std::string file;
    const char* says;
  };
  for (const Case& c : {Case{"missing", std::string(dir) + "/none", "no secret for the hub over TCP"},
                        Case{"wrong", other, ""}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> a{"fed=" + fed_, "fom=" + testFom("CoreTest.xml"), "role=sub", "name=intruder"};
    Env env = env_;
    env.push_back({"QV_RTI_SECRET", c.file});
    env.push_back({"QV_RTI_START_TIMEOUT", "2"});
    ChildProcess intruder(RTI_PROBE, a, true, env);
    EXPECT_TRUE(intruder.ended(60.0));
    EXPECT_EQ(intruder.status(), 1) << intruder.out() << intruder.err();
    EXPECT_EQ(intruder.out().find("joined"), std::string::npos);
    EXPECT_NE(intruder.err().find(c.says), std::string::npos) << intruder.err();
  }
  // The admin tool goes the same way.
  Env adminEnv = env_;
  auto admin = std::make_unique<ChildProcess>(RTI_ADMIN, std::vector<std::string>{fed_, "list"}, false, adminEnv);
  EXPECT_TRUE(admin->ended());
  EXPECT_EQ(admin->status(), 0) << admin->err();
  adminEnv.push_back({"QV_RTI_SECRET", other});
  admin = std::make_unique<ChildProcess>(RTI_ADMIN, std::vector<std::string>{fed_, "shutdown"}, false, adminEnv);
  EXPECT_TRUE(admin->ended());
  EXPECT_NE(admin->status(), 0) << admin->out();

  exchange();
  backWhereItWas();
  for (const std::string& f : {secretFile, other}) unlink(f.c_str());
  rmdir(dir);
}

// A process of another user is refused on the Unix socket, and over TCP
// it has no secret to show.
TEST_F(HubAttacks, AnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "taking another user id needs root";
  char dir[] = "/tmp/qvrtiSecretXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string secretFile = std::string(dir) + "/secret";
  const int port = freeTcpPort();
  startHub({{"QV_RTI_TCP", "127.0.0.1:" + std::to_string(port)}, {"QV_RTI_SECRET", secretFile}});
  const std::string name = detail::hubSocketName(fed_);  // this user's hub
  ChildProcess& one = probe({"role=sub", "name=one"});
  ASSERT_TRUE(one.waitForLine("joined")) << one.out() << one.err();
  // Unix socket without QV_RTI_TCP: the probes above went over TCP, so this
  // hub also listens there; the raw peer tries both.
  for (bool overTcp : {false, true}) {
    SCOPED_TRACE(overTcp ? "tcp" : "unix");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      std::unique_ptr<Raw> r;
      if (overTcp) {
        r = Raw::tcp(port);
      } else {
        sockaddr_un sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sun_family = AF_UNIX;
        std::memcpy(sa.sun_path + 1, name.data(), name.size());
        auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&sa), len) != 0) _exit(0);
        r = std::make_unique<Raw>(fd);
      }
      if (!r) _exit(0);
      // Without the secret file (it cannot read it) it tries its luck.
      std::string secret;
      std::getline(std::ifstream(secretFile), secret);
      if (!secret.empty()) _exit(4);
      r->send(adminShutdown(fed_));
      _exit(r->frame(5.0).empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: it got an answer; 3: no such user; 4: it read the secret";
  }
  exchangeWith({&one});
  EXPECT_EQ(one.out().find("lost"), std::string::npos) << one.out();
  feds_.clear();
  backWhereItWas();
  unlink(secretFile.c_str());
  rmdir(dir);
}
