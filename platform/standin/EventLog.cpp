/*
 * Keeps a log as a file of JSON lines that is opened anew for each call, so the object itself
 * holds only a name. Path decides where the file is, and its empty result makes Append refuse the
 * line, ReadAll return nothing and Clear do nothing.
 */
#include "platform/standin/EventLog.h"

#include <boost/json/serialize.hpp>
#include <fstream>

#include "host/Files.h"
#include "host/Log.h"
#include "host/json/Json.h"

namespace standin {

std::filesystem::path EventLog::Path() const {
  if (host::Files::PersistentDir().empty()) return {};
  const auto path = host::Files::SafeJoin(host::Files::PersistentDir(), "events/" + m_Name + ".jsonl");
  return path ? *path : std::filesystem::path{};
}

bool EventLog::Append(const boost::json::object& line) const {
  const std::filesystem::path path = Path();
  if (path.empty()) {
    host::log::Warn("event log '{}': no persistent folder, the line is dropped", m_Name);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << boost::json::serialize(line) << '\n';
  // A write error may only show once the buffer is flushed, so this comes before the check.
  out.flush();
  if (!out) {
    host::log::Warn("event log '{}': cannot write {}", m_Name, path.string());
    return false;
  }
  return true;
}

std::vector<boost::json::object> EventLog::ReadAll() const {
  std::vector<boost::json::object> lines;
  const std::filesystem::path path = Path();
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty()) continue;
    host::json::Errors errors;
    const std::optional<boost::json::value> value = host::json::Parse(text, &errors);
    if (!value || !value->is_object()) {
      host::log::Warn("{}: line {} is not a JSON object ({}); skipped", path.string(), number, errors.ToString());
      continue;
    }
    lines.push_back(value->as_object());
  }
  return lines;
}

void EventLog::Clear() const {
  const std::filesystem::path path = Path();
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove(path, ec);
}

}  // namespace standin
