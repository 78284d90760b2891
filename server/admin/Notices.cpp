#include "server/admin/Notices.h"

#include "host/json/Json.h"
#include "server/admin/AdminError.h"
#include "server/functions/ServerDataFile.h"

#include <fmt/format.h>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server::admin {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

constexpr std::size_t kLongestAddress = 2048;
constexpr std::int64_t kLatestTime = 253402300799999;  // the last millisecond of year 9999
constexpr const char* kIdKey = "NOTICE_ID";

std::string SystemError(std::string_view what, const fs::path& path) {
  return fmt::format("{} {}: {}", what, path.string(), std::strerror(errno));
}

// Holds the lock file beside the server-data file while one admin run edits it.
class EditLock {
 public:
  explicit EditLock(const fs::path& server_data) {
    const fs::path lock = server_data.string() + ".lock";
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) {
      const std::string reason = SystemError("cannot lock", lock);
      if (fd_ >= 0)
        ::close(fd_);
      throw AdminError(reason);
    }
  }
  ~EditLock() { ::close(fd_); }
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

 private:
  int fd_ = -1;
};

json::object ReadServerData(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    throw AdminError(fmt::format(
        "--server-data {}: cannot be read (the server must be started with the same file)",
        path.string()));
  }
  host::json::Errors errors;
  std::optional<json::value> parsed = host::json::Parse(text.str(), &errors);
  if (!parsed || !parsed->is_object()) {
    throw AdminError(fmt::format("--server-data {}: {}", path.string(),
                                 parsed ? "is not a JSON object" : errors.ToString()));
  }
  return std::move(parsed->as_object());
}

// One member or element a line, so that the file stays one an operator can edit by hand.
void AppendIndented(std::string& out, const json::value& value, int depth) {
  const auto line = [&](int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(level) * 2, ' ');
  };
  if (value.is_object() && !value.as_object().empty()) {
    out += '{';
    const char* separator = "";
    for (const auto& member : value.as_object()) {
      out += separator;
      line(depth + 1);
      out += json::serialize(json::value(member.key()));
      out += ": ";
      AppendIndented(out, member.value(), depth + 1);
      separator = ",";
    }
    line(depth);
    out += '}';
  } else if (value.is_array() && !value.as_array().empty()) {
    out += '[';
    const char* separator = "";
    for (const json::value& element : value.as_array()) {
      out += separator;
      line(depth + 1);
      AppendIndented(out, element, depth + 1);
      separator = ",";
    }
    line(depth);
    out += ']';
  } else {
    out += json::serialize(value);
  }
}

void WriteServerData(const fs::path& path, const json::object& document) {
  std::string text;
  AppendIndented(text, document, 0);
  text += '\n';
  const fs::path temporary = path.string() + fmt::format(".new-{}", ::getpid());
  struct stat original {};
  const mode_t mode = ::stat(path.c_str(), &original) == 0 ? (original.st_mode & 07777) : 0644;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    throw AdminError(SystemError("cannot write", temporary));
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    written += static_cast<std::size_t>(n);
  }
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  const std::string reason = complete ? "" : SystemError("cannot write", temporary);
  ::close(fd);
  if (!complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string failure = complete ? SystemError("cannot replace", path) : reason;
    ::unlink(temporary.c_str());
    throw AdminError(failure);
  }
  // The rename itself is on disk only once the folder is.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

json::object& NoticeLists(json::object& document) {
  json::value& notices = document["NOTICE"];
  if (notices.is_null()) {
    notices = ServerDataFile::BuiltIn().at("NOTICE");
  }
  if (!notices.is_object()) {
    throw AdminError("the server data's NOTICE is not an object of language lists");
  }
  for (auto& list : notices.as_object()) {
    if (!list.value().is_array()) {
      throw AdminError(fmt::format("the server data's NOTICE.{} is not a list", list.key()));
    }
  }
  return notices.as_object();
}

bool IsLink(std::string_view text, bool mail_allowed) {
  const bool scheme = text.starts_with("https://") || text.starts_with("http://") ||
                      (mail_allowed && text.starts_with("mailto:"));
  return scheme && text.size() <= kLongestAddress &&
         std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// The notice as the game reads it, checked field by field; the languages are taken out.
json::object CheckedNotice(std::string_view text, std::vector<std::string>* languages) {
  host::json::Errors errors;
  std::optional<json::value> parsed = host::json::Parse(text, &errors);
  if (!parsed || !parsed->is_object()) {
    throw AdminError(
        fmt::format("the notice file {}", parsed ? "is not a JSON object" : errors.ToString()));
  }
  json::object notice{{"IMAGE_PATH", ""}, {"AOS_URL", ""},     {"IOS_URL", ""}, {"STDT", 0},
                      {"EDDT", 0},        {"ORDER_BY_ASC", 0}, {"PLATFORM", ""}};
  for (const auto& field : parsed->as_object()) {
    const std::string_view key = field.key();
    const json::value& value = field.value();
    const auto fail = [&](std::string_view reason) {
      throw AdminError(fmt::format("the notice's {} {}", key, reason));
    };
    if (key == "LANGUAGES") {
      if (!value.is_array() || value.as_array().empty())
        fail("must be a list of language names");
      for (const json::value& name : value.as_array()) {
        if (!name.is_string())
          fail("must be a list of language names");
        languages->emplace_back(name.as_string());
      }
    } else if (key == "IMAGE_PATH" || key == "AOS_URL" || key == "IOS_URL") {
      if (!value.is_string())
        fail("must be text");
      const std::string_view link = value.as_string();
      if (!(link.empty() && key != "IMAGE_PATH") && !IsLink(link, key != "IMAGE_PATH")) {
        fail(key == "IMAGE_PATH" ? "must be an http or https address"
                                 : "must be empty or an http, https or mailto address");
      }
      notice[key] = value;
    } else if (key == "STDT" || key == "EDDT") {
      if (!value.is_int64() || value.as_int64() < 0 || value.as_int64() > kLatestTime) {
        fail("must be a time in milliseconds (0 for none)");
      }
      notice[key] = value;
    } else if (key == "ORDER_BY_ASC") {
      if (!value.is_int64() || value.as_int64() < std::numeric_limits<std::int32_t>::min() ||
          value.as_int64() > std::numeric_limits<std::int32_t>::max()) {
        fail("must be a whole number");
      }
      notice[key] = value;
    } else if (key == "PLATFORM") {
      if (!value.is_string() || (!value.as_string().empty() && value.as_string() != "AOS" &&
                                 value.as_string() != "IOS")) {
        fail("must be \"\", \"AOS\" or \"IOS\"");
      }
      notice[key] = value;
    } else if (key == kIdKey) {
      fail("is given by the admin program");
    } else {
      fail("is not a field of a notice");
    }
  }
  if (notice["IMAGE_PATH"].as_string().empty()) {
    throw AdminError("the notice has no IMAGE_PATH");
  }
  const std::int64_t start = notice["STDT"].as_int64();
  const std::int64_t end = notice["EDDT"].as_int64();
  if ((start == 0) != (end == 0) || (start != 0 && start >= end)) {
    throw AdminError("the notice's STDT and EDDT must both be 0 or make a window (STDT < EDDT)");
  }
  return notice;
}

}  // namespace

PublishedNotice PublishNotice(const fs::path& server_data, std::string_view notice_text) {
  std::vector<std::string> languages;
  json::object notice = CheckedNotice(notice_text, &languages);
  EditLock lock(server_data);
  json::object document = ReadServerData(server_data);
  json::object& lists = NoticeLists(document);
  if (languages.empty()) {
    for (const auto& list : lists) {
      languages.emplace_back(list.key());
    }
  }
  std::int64_t newest = 0;
  for (const auto& list : lists) {
    for (const json::value& entry : list.value().as_array()) {
      const json::value* id = entry.is_object() ? entry.as_object().if_contains(kIdKey) : nullptr;
      if (id != nullptr && id->is_int64()) {
        newest = std::max(newest, id->as_int64());
      }
    }
  }
  PublishedNotice published{newest + 1, languages};
  notice[kIdKey] = published.id;
  for (const std::string& language : languages) {
    json::value* list = lists.if_contains(language);
    if (list == nullptr) {
      throw AdminError(fmt::format("the server data's NOTICE has no list for {:?}", language));
    }
    list->as_array().push_back(notice);
  }
  WriteServerData(server_data, document);
  return published;
}

std::vector<std::string> WithdrawNotice(const fs::path& server_data, std::int64_t id) {
  EditLock lock(server_data);
  json::object document = ReadServerData(server_data);
  std::vector<std::string> languages;
  for (auto& list : NoticeLists(document)) {
    json::array& entries = list.value().as_array();
    const auto held = [&](const json::value& entry) {
      const json::value* found =
          entry.is_object() ? entry.as_object().if_contains(kIdKey) : nullptr;
      return found != nullptr && found->is_int64() && found->as_int64() == id;
    };
    const auto removed = std::remove_if(entries.begin(), entries.end(), held);
    if (removed != entries.end()) {
      entries.erase(removed, entries.end());
      languages.emplace_back(list.key());
    }
  }
  if (!languages.empty()) {
    WriteServerData(server_data, document);
  }
  return languages;
}

}  // namespace server::admin
