#include "host/Settings.h"
#include "support/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include "host/Files.h"
#include "host/Log.h"

namespace {
namespace fs = std::filesystem;
using host::Files;
using host::Settings;

using TempFolder = testsupport::TempFolder;

// Collects what is logged while it lives.
class LogCapture {
 public:
  // Adds a sink to the logger the host code uses, so its messages also land in m_Stream. The
  // destructor removes just this sink and leaves the others in place.
  LogCapture() : m_Sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Stream)) {
    host::log::Logger().sinks().push_back(m_Sink);
  }
  ~LogCapture() {
    auto& sinks = host::log::Logger().sinks();
    std::erase(sinks, m_Sink);
  }
  std::string text() const { return m_Stream.str(); }

 private:
  // Must be declared before m_Sink: the sink keeps a reference to the stream, so the stream has to
  // be built first and destroyed last.
  std::ostringstream m_Stream;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_Sink;
};

std::string ReadAll(const fs::path& path) {
  std::string error;
  // A failed read yields its error text in place of the contents, so the comparison in the test
  // prints the reason. Since C++17, ReadFile is evaluated before the argument of value_or, so
  // error is already filled in.
  return Files::ReadFile(path, &error).value_or("(unreadable: " + error + ")");
}

void WriteAll(const fs::path& path, std::string_view bytes) {
  std::string error;
  ASSERT_TRUE(Files::WriteFileAtomic(path, bytes, &error)) << error;
}

class SettingsTest : public testing::Test {
 protected:
  // Runs after failed tests too, so a hook left behind by an early exit cannot affect the next
  // test.
  void TearDown() override { Files::SetBeforeReplaceHook(nullptr); }

  TempFolder m_Folder;
  // Uses m_Folder in its initializer and so must stay declared after it.
  fs::path m_File = m_Folder.path() / "settings.json";
};

// The extreme integers would lose digits if they passed through a double, and the quotes and
// non-ASCII bytes test the escaping. Keys come back sorted, not in the order they were set, and
// the file is readable and writable by its owner alone.
TEST_F(SettingsTest, EveryChangeIsOnDiskAtOnce) {
  {
    Settings settings;
    ASSERT_TRUE(settings.Open(m_File));
    EXPECT_TRUE(settings.SetString("name", "Ann \"the\" \xea\xb0\x80"));
    EXPECT_TRUE(settings.SetInt("max", std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(settings.SetInt("min", std::numeric_limits<std::int64_t>::min()));
    EXPECT_TRUE(settings.SetInt("gone", 1));
    EXPECT_TRUE(settings.Remove("gone"));
  }
  Settings reopened;
  ASSERT_TRUE(reopened.Open(m_File));
  EXPECT_EQ(reopened.GetString("name"), "Ann \"the\" \xea\xb0\x80");
  EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(reopened.Has("gone"));
  EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"max", "min", "name"}));
  EXPECT_EQ(fs::status(m_File).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
}

struct IntCase {
  std::string stored;
  std::optional<std::int64_t> read;
};

TEST_F(SettingsTest, AnIntegerStoredAsTextIsReadWhenItIsExactlyANumber) {
  const std::vector<IntCase> cases = {
      {"42", 42},
      {"-7", -7},
      {"0", 0},
      {"4x2", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1.5", std::nullopt},
      {"9223372036854775808", std::nullopt},
  };
  Settings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings.SetString("value", c.stored);
    EXPECT_EQ(settings.GetInt("value"), c.read);
  }
  settings.SetInt("value", 5);
  EXPECT_EQ(settings.GetString("value"), std::nullopt) << "an integer is not a string";
  EXPECT_EQ(settings.GetInt("missing"), std::nullopt);
}

TEST_F(SettingsTest, AMissingFileIsAnEmptyStoreAndNotCreatedUntilAChange) {
  Settings settings;
  EXPECT_TRUE(settings.Open(m_File));
  EXPECT_TRUE(settings.Keys().empty());
  EXPECT_FALSE(fs::exists(m_File));
  settings.SetInt("a", 1);
  EXPECT_TRUE(fs::exists(m_File));
}

// Close drops the path but keeps the values. A later SetInt still succeeds and reads back as 2,
// while the file keeps the 1 from before.
TEST_F(SettingsTest, AClosedOrUnopenedStoreWritesNothing) {
  Settings settings;
  ASSERT_TRUE(settings.Open(m_File));
  settings.SetInt("coins", 1);
  settings.Close();
  EXPECT_TRUE(settings.path().empty());
  EXPECT_TRUE(settings.SetInt("coins", 2));
  EXPECT_EQ(settings.GetInt("coins"), 2);

  Settings reopened;
  reopened.Open(m_File);
  EXPECT_EQ(reopened.GetInt("coins"), 1);
}

// How a writer dies after it has written the new contents to its temp file.
enum class Crash { AfterWriting, AfterATornWrite };

// Forks a child that dies between writing the temp file and replacing the real one. The parent
// then checks that the old value survives and that later writes work. Each round starts from an
// emptied folder, so that the file count below is exact.
TEST_F(SettingsTest, ACrashMidWriteLeavesTheOldFile) {
  for (const Crash crash : {Crash::AfterWriting, Crash::AfterATornWrite}) {
    SCOPED_TRACE(crash == Crash::AfterWriting ? "after writing" : "after a torn write");
    fs::remove_all(m_Folder.path());
    fs::create_directory(m_Folder.path());
    {
      Settings settings;
      settings.Open(m_File);
      settings.SetInt("coins", 1);
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Settings settings;
      settings.Open(m_File);
      // Set in the child alone. fork gives it its own copy of the process, so the parent's hook
      // stays unset. The torn case cuts the temp file to 3 bytes before dying, and _exit skips
      // destructors and exit handlers, as a crash would.
      Files::SetBeforeReplaceHook([crash](const fs::path& temp) {
        if (crash == Crash::AfterATornWrite) fs::resize_file(temp, 3);
        ::_exit(42);
        // Not reached, but it gives the lambda its bool return type.
        return true;
      });
      settings.SetInt("coins", 2);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 comes from the hook. A 1 would mean that SetInt returned without the hook ending the
    // process, and the checks below would then prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child did not die in the middle of the write";

    EXPECT_EQ(std::distance(fs::directory_iterator(m_Folder.path()), fs::directory_iterator()), 2)
        << "the crash leaves its temp file beside the settings";
    Settings after;
    EXPECT_TRUE(after.Open(m_File));
    EXPECT_EQ(after.GetInt("coins"), 1);
    EXPECT_TRUE(after.SetInt("coins", 3)) << "a leftover temp file does not block the next write";
    Settings again;
    again.Open(m_File);
    EXPECT_EQ(again.GetInt("coins"), 3);
  }
}

// Returning false from the hook makes the write fail. SetInt reports it and the log names the
// file; memory then holds 2 while the disk still holds 1.
TEST_F(SettingsTest, AFailedWriteKeepsTheFileAndTheValueForThisRun) {
  Settings settings;
  settings.Open(m_File);
  settings.SetInt("coins", 1);
  Files::SetBeforeReplaceHook([](const fs::path&) { return false; });
  LogCapture log;
  EXPECT_FALSE(settings.SetInt("coins", 2));
  EXPECT_EQ(settings.GetInt("coins"), 2);
  EXPECT_NE(log.text().find("settings.json"), std::string::npos) << log.text();
  Files::SetBeforeReplaceHook(nullptr);

  Settings reopened;
  reopened.Open(m_File);
  EXPECT_EQ(reopened.GetInt("coins"), 1);
}

struct DamagedCase {
  std::string name;
  std::string contents;
  std::vector<std::string> keptKeys;
  std::vector<std::string> logged;  // each appears in the log
};

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndTheValidEntriesKept) {
  // The first text is 12 characters long, so its error is at column 13, just past the end; none of
  // it is kept, not even "coins". In the last case the file parses, so entries are judged one by
  // one: the string and the integer stay and the others are each named in the log. "big" is the
  // largest uint64, which does not fit an int64.
  const std::vector<DamagedCase> cases = {
      {"not JSON", "{\"coins\": 5,", {}, {"line 1, column 13"}},
      {"empty", "", {}, {"line 1, column 1"}},
      {"not an object", "[1, 2]", {}, {"an array, not an object"}},
      {"values of other types",
       R"({"name": "Ann", "flag": true, "ratio": 1.5, "coins": 5, "none": null, "big": 18446744073709551615})",
       {"coins", "name"},
       {"\"flag\" holds a boolean", "\"ratio\" holds a fractional number", "\"none\" holds null",
        "\"big\" holds an integer beyond"}},
  };
  const fs::path damaged = m_Folder.path() / "settings.json.damaged";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy set aside by the previous case, so the comparison below cannot pass on an
    // old file.
    fs::remove(damaged);
    WriteAll(m_File, c.contents);

    LogCapture log;
    Settings settings;
    EXPECT_FALSE(settings.Open(m_File));
    EXPECT_EQ(settings.Keys(), c.keptKeys);
    EXPECT_EQ(ReadAll(damaged), c.contents) << "the damaged copy is kept as it was";
    EXPECT_NE(log.text().find(m_File.string()), std::string::npos) << log.text();
    for (const auto& fragment : c.logged) EXPECT_NE(log.text().find(fragment), std::string::npos) << log.text();

    Settings reopened;
    EXPECT_TRUE(reopened.Open(m_File)) << "what is left on disk is sound";
    // The same keys after a second Open show that the kept entries were written back to the
    // original path.
    EXPECT_EQ(reopened.Keys(), c.keptKeys);
  }
}

// A directory stands where the file should be, so reading it fails. Moving it aside frees the
// path, and the following SetInt can write there.
TEST_F(SettingsTest, AnUnreadableSettingsPathIsSetAsideToo) {
  fs::create_directory(m_File);
  Settings settings;
  EXPECT_FALSE(settings.Open(m_File));
  EXPECT_TRUE(fs::is_directory(m_Folder.path() / "settings.json.damaged"));
  EXPECT_TRUE(settings.SetInt("coins", 1));
}

}  // namespace
