#pragma once
// The two data folders and safe file access. The read-only folder holds the installed data;
// the persistent folder holds what the game keeps between runs (settings, saved sign-in,
// screenshots). Folders are configured once at start, before other threads run.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

namespace host {

class Files {
 public:
  Files() = delete;

  // Remembers both folders and creates the persistent one (mode 0700, parents as needed) when
  // it is missing. False, with the reason in `error`, when it cannot be created.
  static bool Configure(std::filesystem::path readOnlyDir, std::filesystem::path persistentDir, std::string* error = nullptr);
  static const std::filesystem::path& ReadOnlyDir();
  static const std::filesystem::path& PersistentDir();
  // $XDG_DATA_HOME/<app>, or $HOME/.local/share/<app> when XDG_DATA_HOME is unset or relative.
  static std::filesystem::path DefaultPersistentDir(std::string_view appName);

  // The whole file, or nullopt with "<path>: <reason>" in `error`.
  static std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error);

  // Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or
  // the new one: writes a temp file in the same folder, syncs it, renames it over the target
  // and syncs the folder. False, with the reason in `error`, on failure (the target is then
  // unchanged and the temp file removed).
  static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                              std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);

  // Called by WriteFileAtomic when the temp file is written and synced, just before it replaces
  // the target; returning false fails the write. Tests simulate faults and crashes with it; an
  // empty function removes it.
  using BeforeReplaceHook = std::function<bool(const std::filesystem::path& tempFile)>;
  static void SetBeforeReplaceHook(BeforeReplaceHook hook);

  // base/relative, or nullopt when `relative` could leave `base`: empty, absolute, with a
  // backslash, a NUL or a ".." segment. Names that come from content go through here.
  static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);
};

// Parses JSON text; on a syntax error returns nullopt with "line L, column C: reason" in
// `error` (columns count bytes from 1).
std::optional<boost::json::value> ParseJson(std::string_view text, std::string* error);

}  // namespace host
