#include "host/Files.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;
using host::Files;

using TempFolder = testsupport::TempFolder;

using ScopedEnv = testsupport::ScopedEnv;

// The order of a directory listing is unspecified, so comparing the result with a fixed list works
// only for folders with at most one entry.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The mask keeps the set-ID and sticky bits too, so an unexpected one makes a comparison fail.
fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

struct JoinCase {
  std::string relative;
  bool accepted;
};

TEST(FilesSafeJoin, KeepsNamesInsideTheirFolder) {
  const std::vector<JoinCase> cases = {
      {"a.json", true},        {"dir/a.json", true}, {"..a", true},     {"a..b/c", true},
      {"./a", true},           {"a/b/", true},       {"", false},       {"/etc/passwd", false},
      {"..", false},           {"../a", false},      {"a/../b", false}, {"a/..", false},
      {"a/b/../../..", false}, {"a\\b", false},      {"..\\a", false},  {std::string("a\0b", 3), false},
  };
  const fs::path base = "/data/bundles";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.relative << '"');
    const auto joined = Files::SafeJoin(base, c.relative);
    ASSERT_EQ(joined.has_value(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(*joined, base / c.relative);
    }
  }
}

TEST(FilesWriteFileAtomic, ReplacesTheFileWithTheGivenMode) {
  TempFolder folder;
  const fs::path target = folder.path() / "save.json";
  std::string error;

  ASSERT_TRUE(Files::WriteFileAtomic(target, "first", &error)) << error;
  EXPECT_EQ(Permissions(target), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(
      Files::WriteFileAtomic(target, "second", &error, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read))
      << error;

  EXPECT_EQ(Files::ReadFile(target, &error), "second");
  EXPECT_EQ(Permissions(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"save.json"}) << "no temp file is left";
}

TEST(FilesWriteFileAtomic, AFailureBeforeTheReplaceKeepsTheOldFile) {
  TempFolder folder;
  const fs::path target = folder.path() / "save.json";
  std::string error;
  ASSERT_TRUE(Files::WriteFileAtomic(target, "old", &error)) << error;

  // The hook runs after the new content is prepared and before it takes the target's name;
  // returning false makes the write fail at that point.
  Files::SetBeforeReplaceHook([](const fs::path&) { return false; });
  EXPECT_FALSE(Files::WriteFileAtomic(target, "new", &error));
  // The hook is shared by the whole process, so it is cleared before later writes.
  Files::SetBeforeReplaceHook(nullptr);

  EXPECT_NE(error.find("save.json"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadFile(target, &error), "old");
  // The failed write has to remove its temporary file too.
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"save.json"});
}

// The parent folder is not created on the way; the write fails and the message carries the path.
TEST(FilesWriteFileAtomic, AMissingFolderIsAnErrorNamingTheFile) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(Files::WriteFileAtomic(folder.path() / "missing" / "save.json", "x", &error));
  EXPECT_NE(error.find("missing/save.json"), std::string::npos) << error;
}

TEST(FilesReadFile, AMissingFileIsAnErrorNamingIt) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(Files::ReadFile(folder.path() / "absent.txt", &error));
  EXPECT_NE(error.find("absent.txt"), std::string::npos) << error;
}

TEST(FilesReadFile, ReadsBinaryBytesWhole) {
  TempFolder folder;
  // The length 3 is needed because the literal starts with a NUL. The long tail makes 200003
  // bytes, enough to catch a reader that stops after one small block.
  const std::string bytes = std::string("\0\xff\n", 3) + std::string(200000, 'x');
  std::string error;
  ASSERT_TRUE(Files::WriteFileAtomic(folder.path() / "blob", bytes, &error)) << error;
  EXPECT_EQ(Files::ReadFile(folder.path() / "blob", &error), bytes);
}

// Configure changes folders shared by the whole process, so each test saves both and sets them
// again at the end.
class FilesConfigure : public testing::Test {
 protected:
  void SetUp() override {
    m_ReadOnly = Files::ReadOnlyDir();
    m_Persistent = Files::PersistentDir();
  }
  void TearDown() override { Files::Configure(m_ReadOnly, m_Persistent); }

 private:
  fs::path m_ReadOnly;
  fs::path m_Persistent;
};

TEST_F(FilesConfigure, CreatesAMissingPersistentFolderOnlyItsOwnerCanEnter) {
  TempFolder folder;
  // Neither "share" nor "app" exists yet, so the missing parent has to be created as well.
  const fs::path persistent = folder.path() / "share" / "app";
  std::string error;
  ASSERT_TRUE(Files::Configure("/usr/share/app", persistent, &error)) << error;
  EXPECT_EQ(Files::ReadOnlyDir(), "/usr/share/app");
  EXPECT_EQ(Files::PersistentDir(), persistent);
  EXPECT_EQ(Permissions(persistent), fs::perms::owner_all);
}

TEST_F(FilesConfigure, LeavesAnExistingFolderAlone) {
  TempFolder folder;
  const fs::path persistent = folder.path() / "app";
  fs::create_directory(persistent);
  // Differs from the mode a newly created folder gets, so a change by Configure would show.
  fs::permissions(persistent, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_TRUE(Files::Configure("", persistent));
  EXPECT_EQ(Permissions(persistent), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(FilesConfigure, CreatesAFolderGivenByABareRelativeName) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  std::string error;
  const bool configured = Files::Configure("", "app", &error);
  fs::current_path(before);
  EXPECT_TRUE(configured) << error;
  EXPECT_TRUE(fs::is_directory(folder.path() / "app"));
}

TEST_F(FilesConfigure, ReportsAFolderThatCannotBeCreated) {
  TempFolder folder;
  std::string error;
  // A regular file in the place of the parent makes creation fail whatever rights the user running
  // the tests has.
  ASSERT_TRUE(Files::WriteFileAtomic(folder.path() / "file", "x", &error));
  EXPECT_FALSE(Files::Configure("", folder.path() / "file" / "app", &error));
  EXPECT_NE(error.find("file"), std::string::npos) << error;
}

struct DefaultDirCase {
  std::optional<std::string> xdgDataHome;
  fs::path expected;
};

TEST(FilesDefaultPersistentDir, FollowsXdgDataHomeThenHome) {
  // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values all
  // lead to .local/share under HOME.
  const std::vector<DefaultDirCase> cases = {
      {"/xdg/data", "/xdg/data/app"},
      {std::nullopt, "/home/player/.local/share/app"},
      {"", "/home/player/.local/share/app"},
      {"relative/data", "/home/player/.local/share/app"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(Files::DefaultPersistentDir("app"), c.expected);
  }
}

struct ParseCase {
  std::string text;
  std::string position;
};

TEST(FilesParseJson, NamesTheLineAndColumnOfASyntaxError) {
  const std::vector<ParseCase> cases = {
      {"{\"a\": 1,\n \"b\": }", "line 2, column 7"},
      {"{\"a\":1} x", "line 1, column 9"},
      {"", "line 1, column 1"},
      {"[1,\n2,\n", "line 3, column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(host::ParseJson(c.text, &error));
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the position.
    EXPECT_EQ(error.rfind(c.position, 0), 0u) << error;
  }
  std::string error;
  // Blanks and a newline around the value are accepted, unlike the stray "x" above.
  const auto parsed = host::ParseJson(" {\"a\": [1, 2]}\n", &error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->at("a").at(1).as_int64(), 2);
}

}  // namespace
