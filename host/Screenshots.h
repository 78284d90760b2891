#pragma once
// Screenshot requests from anywhere in the frame; the application's loop takes them after the
// frame is drawn and before it is presented, when the picture is complete.
#include <optional>
#include <string>
#include <vector>

namespace host {

class Screenshots {
 public:
  static void Request(std::string file) { queue().push_back(std::move(file)); }
  static std::vector<std::string> TakeRequests() {
    std::vector<std::string> out;
    out.swap(queue());
    return out;
  }
  static bool HasRequests() { return !queue().empty(); }

 private:
  static std::vector<std::string>& queue() {
    static std::vector<std::string> q;
    return q;
  }
};

}  // namespace host
