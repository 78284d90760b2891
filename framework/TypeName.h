#pragma once
// The unqualified class name of a type ("ConfigData" for ::ConfigData, "GameManager" for
// Farlane::GameManager): the name of a manager's scene object and the key of stored records.
#include <boost/core/demangle.hpp>
#include <string>
#include <typeinfo>

namespace Farlane {

template <class T>
const std::string& TypeName() {
  static const std::string name = [] {
    std::string full = boost::core::demangle(typeid(T).name());
    // Strip namespaces outside any template argument list.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (full[i] == '<') ++depth;
      if (full[i] == '>') --depth;
      if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
  }();
  return name;
}

}  // namespace Farlane
