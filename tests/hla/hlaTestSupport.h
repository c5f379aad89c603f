// What the HLA binding tests share: captured notify streams and byte texts.
#pragma once
#include <iostream>
#include <qv/notify.h>
#include <sstream>
#include <string>

// Points the notify streams at strings for the life of the object.
class NotifyCapture {
public:
  explicit NotifyCapture(int level = 2) : saved_(DtNotifyLevel) {
    DtNotifyLevel = level;
    DtWarn.setStream(&warn);
    DtVerbose.setStream(&verbose);
    DtInfo.setStream(&info);
    DtDebug.setStream(&debug);
  }
  ~NotifyCapture() {
    DtNotifyLevel = saved_;
    DtWarn.setStream(&std::cerr);
    DtVerbose.setStream(&std::cout);
    DtInfo.setStream(&std::cout);
    DtDebug.setStream(&std::cout);
  }
  std::ostringstream warn, verbose, info, debug;

private:
  int saved_;
};

// Everything written to std::cout while the object lives.
class CoutCapture {
public:
  CoutCapture() : old_(std::cout.rdbuf(out.rdbuf())) {}
  ~CoutCapture() { std::cout.rdbuf(old_); }
  std::ostringstream out;

private:
  std::streambuf* old_;
};

inline std::string hexText(const void* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  const unsigned char* b = static_cast<const unsigned char*>(data);
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

inline int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
