#include "host/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/std.h>
#include <boost/json/parser.hpp>

#include "host/Log.h"

namespace host {
namespace fs = std::filesystem;

namespace {

fs::path g_ReadOnlyDir;
fs::path g_PersistentDir;
Files::BeforeReplaceHook g_BeforeReplace;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string ErrnoText(int code) { return std::generic_category().message(code); }

// Closes the descriptor when it leaves scope, keeping errno for the caller.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_Fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return m_Fd; }
  bool valid() const { return m_Fd >= 0; }
  // False when close reports an error (for a written file, a late write error).
  bool Close() {
    // Closing twice is harmless: m_Fd is -1 after the first time, so the destructor cannot close a
    // number the system has since given to another file.
    if (m_Fd < 0) return true;
    const int saved = errno;
    const bool ok = ::close(m_Fd) == 0;
    // Only a successful close puts the old errno back; after a failed one errno still holds the
    // reason, which WriteFileAtomic reports.
    if (ok) errno = saved;
    m_Fd = -1;
    return ok;
  }

 private:
  int m_Fd;
};

// write may take fewer bytes than asked: if it accepts 6 of 10, the view shrinks to the last 4 and
// the loop goes on. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// On failure errno is still that of open or fsync when this returns, as the descriptor's
// destructor preserves it; the caller logs it.
bool SyncFolder(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && ::fsync(dir.get()) == 0;
}

}  // namespace

bool Files::Configure(fs::path readOnlyDir, fs::path persistentDir, std::string* error) {
  g_ReadOnlyDir = std::move(readOnlyDir);
  g_PersistentDir = std::move(persistentDir);
  std::error_code ec;
  if (fs::is_directory(g_PersistentDir, ec)) return true;
  ec.clear();  // a folder that does not exist yet is made below
  if (g_PersistentDir.has_parent_path()) fs::create_directories(g_PersistentDir.parent_path(), ec);
  if (ec) {
    SetError(error, fmt::format("cannot create {}: {}", g_PersistentDir.parent_path(), ec.message()));
    return false;
  }
  if (::mkdir(g_PersistentDir.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, fmt::format("cannot create {}: {}", g_PersistentDir, ErrnoText(errno)));
    return false;
  }
  return true;
}

const fs::path& Files::ReadOnlyDir() { return g_ReadOnlyDir; }
const fs::path& Files::PersistentDir() { return g_PersistentDir; }

fs::path Files::DefaultPersistentDir(std::string_view appName) {
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / appName;
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset, and the current directory takes its place.
  const fs::path base = home && home[0] ? fs::path(home) : fs::current_path();
  return base / ".local" / "share" / appName;
}

// Reads until end of file instead of asking for the size first. An empty file gives an empty
// string, not nullopt.
std::optional<std::string> Files::ReadFile(const fs::path& path, std::string* error) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    SetError(error, fmt::format("{}: {}", path, ErrnoText(errno)));
    return std::nullopt;
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, fmt::format("{}: {}", path, ErrnoText(errno)));
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool Files::WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error, fs::perms mode) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  FileDescriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (!file.valid()) {
    SetError(error, fmt::format("cannot write {}: {}", path, ErrnoText(errno)));
    return false;
  }
  const auto fail = [&](std::string_view what) {
    const int code = errno;
    file.Close();
    ::unlink(temp.c_str());
    SetError(error, fmt::format("cannot write {}: {}: {}", path, what, ErrnoText(code)));
    return false;
  };
  if (::fchmod(file.get(), static_cast<mode_t>(mode)) != 0) return fail("setting its mode");
  if (!WriteAll(file.get(), bytes)) return fail("writing");
  if (::fsync(file.get()) != 0) return fail("syncing");
  if (!file.Close()) return fail("closing");
  if (g_BeforeReplace && !g_BeforeReplace(temp)) {
    errno = ECANCELED;
    return fail("replacing");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing");
  // The rename is durable only once the folder is synced. The new file is in place either way,
  // so a failure here is only worth a warning.
  if (!SyncFolder(folder)) log::Warn("{} written but its folder not synced: {}", path, ErrnoText(errno));
  return true;
}

void Files::SetBeforeReplaceHook(BeforeReplaceHook hook) { g_BeforeReplace = std::move(hook); }

std::optional<fs::path> Files::SafeJoin(const fs::path& base, std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) return std::nullopt;
  std::string_view rest = relative;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    if (rest.substr(0, slash) == "..") return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return base / relative;
}

std::optional<boost::json::value> ParseJson(std::string_view text, std::string* error) {
  boost::json::parser parser;
  boost::system::error_code ec;
  // write expects one complete document, so truncated text and extra characters after the value
  // are errors too.
  const std::size_t consumed = parser.write(text.data(), text.size(), ec);
  if (!ec) return parser.release();
  const std::string_view before = text.substr(0, consumed);
  const std::size_t lastNewline = before.rfind('\n');
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t column = lastNewline == std::string_view::npos ? consumed + 1 : consumed - lastNewline;
  SetError(error, fmt::format("line {}, column {}: {}", line, column, ec.message()));
  return std::nullopt;
}

}  // namespace host
