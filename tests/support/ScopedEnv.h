#pragma once
// Sets (or, with no value, unsets) an environment variable for one scope and puts back what was there.
#include <stdlib.h>

#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(m_Old); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv(m_Name, value->c_str(), 1);
    else
      ::unsetenv(m_Name);
  }
  const char* m_Name;
  std::optional<std::string> m_Old;
};

}  // namespace testsupport
