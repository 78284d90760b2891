#pragma once

// A request of the operator that cannot be carried out, with the reason to print.

#include <stdexcept>

namespace server::admin {

class AdminError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace server::admin
