#pragma once
// What a pretend SDK was asked to send, one JSON object a line, in
// "<persistent folder>/events/<name>.jsonl". Nothing leaves the machine; a tester (or a test)
// reads the file to see what the phone would have reported.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

namespace standin {

class EventLog {
 public:
  // `name` is one of the stand-ins' own log names (letters, digits, '_' and '-').
  explicit EventLog(std::string name) : m_Name(std::move(name)) {}

  // Appends one line; false, with the reason logged, when the file cannot be written.
  bool Append(const boost::json::object& line) const;
  // Every line in order. A line that is not a JSON object is logged with its number and skipped.
  std::vector<boost::json::object> ReadAll() const;
  // Empty when the persistent folder is not configured or the name is not a plain file name.
  std::filesystem::path Path() const;
  void Clear() const;

 private:
  std::string m_Name;
};

}  // namespace standin
