// A program copied out of the build tree: run from the copy it has no FOM
// directory beside it, as a program installed without its data.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

class ProgramCopy {
public:
  explicit ProgramCopy(const std::string& program) {
    char pattern[] = "/tmp/vistrel-program-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    path_ = dir_ + "/" + std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, path_);
    std::filesystem::permissions(path_, std::filesystem::status(program).permissions());
  }
  ~ProgramCopy() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string dir_, path_;
};
