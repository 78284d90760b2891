#include "host/Resources.h"
#include "support/TempFolder.h"

#include <unistd.h>

#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Files.h"

namespace {
namespace fs = std::filesystem;
using host::Resources;

using TempFolder = testsupport::TempFolder;

class ResourcesTest : public testing::Test {
 protected:
  // Creates the parent folders first, so a test can name a nested path at once. ASSERT_TRUE leaves
  // just this helper when it fails; the calling test records the failure but runs on.
  void Put(const std::string& relative, std::string_view contents) {
    const fs::path file = m_Folder.path() / relative;
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(host::Files::WriteFileAtomic(file, contents, &error)) << error;
  }
  void MountFolder() {
    std::string error;
    ASSERT_TRUE(m_Resources.Mount(m_Folder.path(), &error)) << error;
  }

  // Members are destroyed in reverse order, so m_Resources goes before the folder it was mounted
  // on. GoogleTest builds a new fixture for each test, so no mount or cache entry carries over.
  TempFolder m_Folder;
  Resources m_Resources;
};

struct LookupCase {
  std::string path;
  std::optional<std::string> found;  // relative to the mounted folder
};

TEST_F(ResourcesTest, FindsFilesWhateverTheCaseWithOrWithoutExtension) {
  for (const char* name : {"Scripts/STRING_LOCAL.json", "Scripts/STRING_LOCAL.txt", "scripts/Notes.txt", "scripts/Notes.bin",
                           "Sound/click.wav", "Sound/click.ogg", "Data/v1.2/table.csv", "Data/.hidden"})
    Put(name, name);
  MountFolder();

  const std::vector<LookupCase> cases = {
      {"Scripts/STRING_LOCAL", "Scripts/STRING_LOCAL.json"},
      {"scripts/string_local", "Scripts/STRING_LOCAL.json"},
      {"SCRIPTS/STRING_LOCAL.TXT", "Scripts/STRING_LOCAL.txt"},
      {"Scripts/Notes", "scripts/Notes.txt"},
      {"scripts/notes.bin", "scripts/Notes.bin"},
      {"Sound/Click", "Sound/click.ogg"},
      {"sound/click.wav", "Sound/click.wav"},
      {"data/V1.2/Table", "Data/v1.2/table.csv"},
      {"Data/.HIDDEN", "Data/.hidden"},
      {"Data/v1", std::nullopt},
      {"Scripts/STRING", std::nullopt},
      {"Scripts", std::nullopt},
      {"Scripts/STRING_LOCAL.js", std::nullopt},
      {"../Scripts/STRING_LOCAL", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto file = m_Resources.FindFile(c.path);
    ASSERT_EQ(file.has_value(), c.found.has_value());
    if (!c.found) continue;
    EXPECT_EQ(*file, m_Folder.path() / *c.found);
    EXPECT_EQ(m_Resources.ReadText(c.path), *c.found);
  }
}

// The second folder spells the path as SCRIPTS/intro.txt, so hiding has to work on the
// case-insensitive name. "Scripts/Intro" then gives "patched" instead of "built in".
TEST_F(ResourcesTest, ALaterMountHidesTheSameName) {
  TempFolder patch;
  Put("Scripts/Intro.txt", "built in");
  MountFolder();
  std::string error;
  // scripts.txt has the same stem as the SCRIPTS folder beside it. It must not get in the way when
  // "Scripts" is looked up as a folder.
  ASSERT_TRUE(host::Files::WriteFileAtomic(patch.path() / "scripts.txt", "unrelated", &error));
  fs::create_directory(patch.path() / "SCRIPTS");
  ASSERT_TRUE(host::Files::WriteFileAtomic(patch.path() / "SCRIPTS" / "intro.txt", "patched", &error));
  ASSERT_TRUE(m_Resources.Mount(patch.path(), &error)) << error;
  EXPECT_EQ(m_Resources.ReadText("Scripts/Intro"), "patched");
}

TEST_F(ResourcesTest, MountingAMissingFolderNamesIt) {
  std::string error;
  EXPECT_FALSE(m_Resources.Mount(m_Folder.path() / "absent", &error));
  EXPECT_NE(error.find("absent"), std::string::npos) << error;
}

// Changes the file on disk while its entry is cached: version 1 must keep coming back until the
// entry is both unretained and unloaded, and then version 2 is read. Comparing pointers shows that
// differently spelled paths share one entry.
TEST_F(ResourcesTest, JsonIsCachedUntilUnusedAndUnloaded) {
  Put("Scripts/STRING_LOCAL.json", R"({"version": 1})");
  MountFolder();
  const auto* first = m_Resources.LoadJson("Scripts/STRING_LOCAL");
  ASSERT_NE(first, nullptr);
  Put("Scripts/STRING_LOCAL.json", R"({"version": 2})");

  EXPECT_EQ(m_Resources.LoadJson("scripts/string_local.json"), first) << "one entry whatever the spelling";
  // Retain count traced through the test: 1 here, 2 after the next Retain, 1 after the first
  // Release and 0 after the second. UnloadUnused drops the entry at 0, and the calls match
  // although their spellings differ.
  m_Resources.Retain("SCRIPTS/string_local");
  EXPECT_EQ(m_Resources.UnloadUnused(), 0u);
  EXPECT_EQ(m_Resources.LoadJson("Scripts/STRING_LOCAL")->at("version").as_int64(), 1);

  m_Resources.Retain("Scripts/STRING_LOCAL");
  m_Resources.Release("Scripts/STRING_LOCAL");
  EXPECT_EQ(m_Resources.UnloadUnused(), 0u) << "still retained once";
  m_Resources.Release("Scripts/STRING_LOCAL.json");
  EXPECT_EQ(m_Resources.UnloadUnused(), 1u);
  EXPECT_EQ(m_Resources.LoadJson("Scripts/STRING_LOCAL")->at("version").as_int64(), 2);
}

// In the second line of the text, two spaces, "a" in quotes, the colon and a space fill columns 1
// to 7, so the stray comma is at column 8.
TEST_F(ResourcesTest, ASyntaxErrorNamesFileAndPositionAndIsCached) {
  Put("Data/bad.json", "{\n  \"a\": ,\n}");
  MountFolder();
  std::string error;
  EXPECT_EQ(m_Resources.LoadJson("data/BAD", &error), nullptr);
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("line 2, column 8"), std::string::npos) << error;

  // The file is now valid, yet loading still fails because the failed parse is a cache entry of
  // its own. error is cleared first to show that the cached failure reports its message again.
  // UnloadUnused counts that entry as 1, and the next load parses the new contents.
  Put("Data/bad.json", R"({"a": 1})");
  error.clear();
  EXPECT_EQ(m_Resources.LoadJson("Data/bad", &error), nullptr) << "the failure is cached";
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(m_Resources.UnloadUnused(), 1u);
  EXPECT_NE(m_Resources.LoadJson("Data/bad", &error), nullptr);
}

// Unlike a syntax error, a path with no file leaves no entry behind, so UnloadUnused has nothing
// to drop. Once the file exists and the folder is mounted again, the same path loads without an
// unload in between.
TEST_F(ResourcesTest, AMissFailsWithoutBeingCached) {
  MountFolder();
  std::string error;
  EXPECT_EQ(m_Resources.LoadJson("Data/late", &error), nullptr);
  EXPECT_NE(error.find("Data/late"), std::string::npos) << error;
  EXPECT_EQ(m_Resources.UnloadUnused(), 0u);
  Put("Data/late.json", "[]");
  MountFolder();
  EXPECT_NE(m_Resources.LoadJson("Data/late"), nullptr);
}

// A bundle held in memory that records what it was asked for.
class MemoryBundle : public host::ResourceSource {
 public:
  explicit MemoryBundle(std::map<std::string, std::string> entries) : m_Entries(std::move(entries)) {}
  std::optional<std::string> Read(std::string_view lowerPath) override {
    // Recorded before the search, so requests that find nothing are listed too.
    asked.emplace_back(lowerPath);
    for (const auto& [name, bytes] : m_Entries) {
      std::string lower = name;
      // The cast to unsigned char is needed because std::tolower is undefined for negative values
      // other than EOF, which a plain char can hold.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower == lowerPath) return bytes;
    }
    return std::nullopt;
  }
  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& entry : m_Entries) names.push_back(entry.first);
    return names;
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> m_Entries;
};

TEST_F(ResourcesTest, BundlesAreReadOnlyWhenAskedByName) {
  Put("Scripts/STRING_SERVER.json", "built in");
  MountFolder();
  auto bundle = std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"Scripts/STRING_SERVER.json", "from bundle"}, {"Scripts/Extra.txt", "extra"}});
  m_Resources.AddSource("scripts", bundle);

  EXPECT_EQ(m_Resources.ReadFromSource("scripts", "SCRIPTS/string_server"), "from bundle");
  EXPECT_EQ(bundle->asked.back(), "scripts/string_server.json") << "the source gets its listed name in lower case";
  EXPECT_EQ(m_Resources.ReadText("Scripts/STRING_SERVER"), "built in");
  EXPECT_EQ(m_Resources.ReadText("Scripts/Extra"), std::nullopt);
  EXPECT_EQ(m_Resources.ReadFromSource("other", "Scripts/Extra"), std::nullopt);

  m_Resources.RemoveSource("scripts");
  EXPECT_FALSE(m_Resources.HasSource("scripts"));
  EXPECT_EQ(m_Resources.ReadFromSource("scripts", "Scripts/Extra"), std::nullopt);
}

}  // namespace
