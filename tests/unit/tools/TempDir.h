#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/Files.h"

namespace toolstest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tools-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    m_Path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_Path; }

  void Put(std::string_view relative, std::string_view text) const {
    const std::filesystem::path file = m_Path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!host::Files::WriteFileAtomic(file, text, &error)) throw std::runtime_error(error);
  }

 private:
  std::filesystem::path m_Path;
};

}  // namespace toolstest
