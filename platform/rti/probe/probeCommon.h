// What the four probe programs share: their options, the lines they print,
// the quit key and the run-time limit. A probe joins a federation, publishes
// or subscribes what its options name, and prints one line per discover,
// reflect, interaction and remove, flushed at once (tests read them).
#pragma once

#include <qvrti/fom.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace probe {

struct Options {
  std::string federation = "qvRtiProbe";
  std::vector<std::string> foms;
  std::string name;  // empty: the RTI chooses (1516-2000: always)
  std::string type = "qvRtiProbe";
  std::string publish, subscribe, send, receive;
  std::string object;    // name of the registered instance
  int updates = 5;       // 0: until stopped
  double interval = 0.2;
  double seconds = 0;    // 0: until q, a signal or a lost connection
  bool passive = false;
  bool create = true;
  bool request = false;  // ask for the current values of each discovered instance
  std::vector<std::string> attributes;  // of the published / subscribed class; default: from the FOM
  std::vector<std::string> parameters;  // of the sent interaction class; default: from the FOM
};

inline void usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [options]\n"
               "  -x, --federation NAME   federation execution (default qvRtiProbe)\n"
               "  -f, --fom FILE          FOM module or FED file (may be repeated)\n"
               "  -n, --name NAME         federate name\n"
               "  -t, --type TYPE         federate type (default qvRtiProbe)\n"
               "  -p, --publish CLASS     publish CLASS, register one instance and update it\n"
               "  -s, --subscribe CLASS   subscribe CLASS with all its attributes\n"
               "  -I, --send CLASS        publish interaction CLASS, send one with every update\n"
               "  -i, --receive CLASS     subscribe interaction CLASS\n"
               "  -o, --object NAME       name of the registered instance\n"
               "  -a, --attributes A,B    attributes to publish / subscribe (default: all, from the FOM)\n"
               "  -P, --parameters A,B    parameters to send (default: all, from the FOM)\n"
               "  -u, --updates N         updates to send (default 5, 0: until stopped)\n"
               "      --interval SECONDS  between updates (default 0.2)\n"
               "      --seconds SECONDS   stop after this time (default: on q or a signal)\n"
               "      --passive           subscribe passively\n"
               "      --request           request the values of each discovered instance\n"
               "      --no-create         join only, never create the federation\n"
               "Prints: joined (once its declarations stand), registered, update, discover,\n"
               "reflect, interaction, remove, lost (the connection, with the RTI's text), error;\n"
               "ends with done.\n",
               program);
}

inline std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  std::string word;
  for (char c : list) {
    if (c == ',') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// Parses argv; exits with 2 on a bad option.
inline Options parse(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s: %s needs a value\n", argv[0], argv[i]);
      std::exit(2);
    }
    return argv[++i];
  };
  auto number = [&](int& i) -> double {
    std::string v = value(i);
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || *end || d < 0) {
      std::fprintf(stderr, "%s: %s wants a number >= 0, not %s\n", argv[0], argv[i - 1], v.c_str());
      std::exit(2);
    }
    return d;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-x" || a == "--federation") o.federation = value(i);
    else if (a == "-f" || a == "--fom") o.foms.push_back(value(i));
    else if (a == "-n" || a == "--name") o.name = value(i);
    else if (a == "-t" || a == "--type") o.type = value(i);
    else if (a == "-p" || a == "--publish") o.publish = value(i);
    else if (a == "-s" || a == "--subscribe") o.subscribe = value(i);
    else if (a == "-I" || a == "--send") o.send = value(i);
    else if (a == "-i" || a == "--receive") o.receive = value(i);
    else if (a == "-o" || a == "--object") o.object = value(i);
    else if (a == "-a" || a == "--attributes") o.attributes = split(value(i));
    else if (a == "-P" || a == "--parameters") o.parameters = split(value(i));
    else if (a == "-u" || a == "--updates") o.updates = static_cast<int>(number(i));
    else if (a == "--interval") o.interval = number(i);
    else if (a == "--seconds") o.seconds = number(i);
    else if (a == "--passive") o.passive = true;
    else if (a == "--request") o.request = true;
    else if (a == "--no-create") o.create = false;
    else if (a == "-h" || a == "--help") {
      usage(argv[0]);
      std::exit(0);
    } else {
      std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a.c_str());
      usage(argv[0]);
      std::exit(2);
    }
  }
  if (o.foms.empty() && o.create) {
    std::fprintf(stderr, "%s: --fom is needed to create the federation (or give --no-create)\n", argv[0]);
    std::exit(2);
  }
  return o;
}

// The attribute (or parameter) names of a class, own and inherited, as the
// probe's FOM files declare them. The class is named simply ("Aircraft") or
// qualified ("BaseEntity.Aircraft", with or without the root).
// Walks the class tree with the chain of classes above; the class whose
// chain of names ends with path is the one asked for.
template <class Class, class Member>
bool membersOf(const Class& c, const std::vector<std::string>& path, std::vector<Member> Class::*members,
               std::vector<const Class*>& chain, std::vector<std::string>& out) {
  chain.push_back(&c);
  if (chain.size() >= path.size()) {
    bool match = true;
    for (std::size_t i = 0; i < path.size() && match; ++i)
      match = chain[chain.size() - path.size() + i]->name == path[i];
    if (match) {
      // The root's members are the RTI's own (privilege to delete).
      for (std::size_t k = 1; k < chain.size(); ++k)
        for (const auto& m : chain[k]->*members) out.push_back(m.name);
      return true;
    }
  }
  for (const auto& child : c.children)
    if (membersOf(child, path, members, chain, out)) return true;
  chain.pop_back();
  return false;
}

inline std::vector<std::string> fomMembers(const Options& o, qvrti::FomFlavour flavour, const std::string& cls,
                                           bool interaction) {
  std::vector<std::string> path;
  std::string word;
  for (char c : cls) {
    if (c == '.') {
      path.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  path.push_back(word);
  for (const auto& file : o.foms) {
    qvrti::FomModule m = qvrti::readFomFile(qvrti::findFomFile(file), flavour);
    std::vector<std::string> out;
    std::vector<const qvrti::FomObjectClass*> objects;
    std::vector<const qvrti::FomInteractionClass*> interactions;
    bool found = interaction
                     ? membersOf(m.interactionRoot, path, &qvrti::FomInteractionClass::parameters, interactions, out)
                     : membersOf(m.objectRoot, path, &qvrti::FomObjectClass::attributes, objects, out);
    if (found) return out;
  }
  throw std::runtime_error("no class " + cls + " in the FOM files given; name its members with " +
                           (interaction ? "--parameters" : "--attributes"));
}

// One line of output, flushed.
inline void line(const std::string& text) {
  std::cout << text << std::endl;
}

// A value as text when it is printable ASCII, otherwise as hex.
inline std::string show(const void* data, std::size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  bool text = true;
  for (std::size_t i = 0; i < size; ++i)
    if (p[i] < 0x20 || p[i] > 0x7e || p[i] == ' ') text = false;
  if (text) return std::string(reinterpret_cast<const char*>(p), size);
  static const char* hex = "0123456789abcdef";
  std::string out = "0x";
  for (std::size_t i = 0; i < size; ++i) {
    out += hex[p[i] >> 4];
    out += hex[p[i] & 15];
  }
  return out;
}

// The last word of a qualified class name ("HLAobjectRoot.A.B" -> "B").
inline std::string simpleName(const std::string& qualified) {
  std::size_t dot = qualified.rfind('.');
  return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

inline std::atomic<bool>& stopRequested() {
  static std::atomic<bool> flag{false};
  return flag;
}

inline void onSignal(int) { stopRequested() = true; }

// The run: SIGINT/SIGTERM stop it, so does a typed q or the time limit.
class Run {
public:
  explicit Run(const Options& o) : options_(o), start_(Clock::now()), nextUpdate_(start_) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
  }

  bool going() {
    if (stopRequested()) return false;
    if (options_.seconds > 0 && elapsed() >= options_.seconds) return false;
    return !quitTyped();
  }

  // True when the next update is due (and counts it).
  bool updateDue() {
    if (options_.publish.empty() && options_.send.empty()) return false;
    if (options_.updates > 0 && sent_ >= options_.updates) return false;
    if (Clock::now() < nextUpdate_) return false;
    nextUpdate_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.interval));
    ++sent_;
    return true;
  }
  int sent() const { return sent_; }

private:
  using Clock = std::chrono::steady_clock;
  double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // Reads standard input without blocking; end of input is not a quit.
  bool quitTyped() {
    if (inputClosed_) return false;
    pollfd p{0, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
      char buf[256];
      ssize_t n = read(0, buf, sizeof buf);
      if (n <= 0) {
        inputClosed_ = true;
        return false;
      }
      for (ssize_t i = 0; i < n; ++i) {
        if (atLineStart_ && (buf[i] == 'q' || buf[i] == 'Q')) return true;
        atLineStart_ = buf[i] == '\n';
      }
    }
    return false;
  }

  Options options_;
  Clock::time_point start_, nextUpdate_;
  int sent_ = 0;
  bool inputClosed_ = false;
  bool atLineStart_ = true;
};

// Exit statuses.
constexpr int kOk = 0;
constexpr int kError = 1;
constexpr int kLost = 3;

}  // namespace probe
