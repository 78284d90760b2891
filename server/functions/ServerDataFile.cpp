#include "server/functions/ServerDataFile.h"

#include "host/json/Json.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {

namespace {

constexpr const char* kBuiltIn = R"json({
 "ACTIVE_USER_TACKING":true,"APP_EVENT_TICK":0,
 "PLATFORM":{"AOS":{"ESSENTIAL_VERSION":83,"REVIEW_VERSION":0,"URL":"",
   "CHECK_SERVER":{"FORMAT":"","STDT":0,"EDDT":0,"TYPE":0},
   "VERSION":[{"VERSION_CODE":83,"BUNDLE_VERSION":1}]}},
 "MINIGAME_DATA":{"CLEAR_COMPENSATION":0,"CLEAR_IF_COUNT":0,"COMPENSATION_COUNT":0,"MAX_OBJECT":0,
   "TOUCH_COUNT":0},
 "NOTICE":{"Korean":[],"English":[],"Spanish":[],"Russian":[]}})json";

}  // namespace

ServerDataFile::ServerDataFile(std::filesystem::path path) : path_(std::move(path)) {}

boost::json::object ServerDataFile::BuiltIn() {
  return host::json::Parse(kBuiltIn)->as_object();
}

boost::json::object ServerDataFile::Current() {
  std::lock_guard lock(mutex_);
  if (path_.empty()) {
    if (!document_) {
      document_ = BuiltIn();
    }
    return *document_;
  }
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path_, error);
  const auto size = error ? 0 : std::filesystem::file_size(path_, error);
  if (!error && document_ && time == loaded_time_ && size == loaded_size_) {
    return *document_;
  }
  std::string problem;
  if (error) {
    problem = error.message();
  } else {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    host::json::Errors errors;
    std::optional<boost::json::value> parsed = host::json::Parse(text.str(), &errors);
    if (!in) {
      problem = "cannot be read";
    } else if (!parsed) {
      problem = errors.ToString();
    } else if (!parsed->is_object()) {
      problem = "is not a JSON object";
    } else {
      document_ = std::move(parsed->as_object());
      loaded_time_ = time;
      loaded_size_ = size;
      spdlog::info("server data loaded from {}", path_.string());
      return *document_;
    }
  }
  if (!document_) {
    throw std::runtime_error(fmt::format("server data {}: {}", path_.string(), problem));
  }
  // Keep serving the last good copy and say so once per change of the file.
  if (time != loaded_time_ || size != loaded_size_) {
    spdlog::error("server data {}: {}; the previous copy stays in service", path_.string(),
                  problem);
    loaded_time_ = time;
    loaded_size_ = size;
  }
  return *document_;
}

}  // namespace server
