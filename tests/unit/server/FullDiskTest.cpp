// A full disk and a little space freed: the server says it is degraded while it cannot write,
// and writes for long again once it can. The disk is an SQLite file system with a quota on the
// bytes of the files in the test's folder.

#include "server/ServerApp.h"
#include "server/http/HttpClient.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace server {
namespace {

namespace json = boost::json;

// The default file system of SQLite, with writes that would make the files of one folder
// larger than the quota failing as a full disk does.
class QuotaVfs {
 public:
  explicit QuotaVfs(std::filesystem::path folder) : m_Folder(std::move(folder)) {
    s_Self = this;
    m_Real = sqlite3_vfs_find(nullptr);
    m_Vfs = *m_Real;
    m_Vfs.zName = "glimmer-quota";
    m_Vfs.szOsFile = static_cast<int>(sizeof(File)) + m_Real->szOsFile;
    m_Vfs.xOpen = &Open;
    sqlite3_vfs_register(&m_Vfs, 1);
  }
  ~QuotaVfs() {
    sqlite3_vfs_register(m_Real, 1);
    sqlite3_vfs_unregister(&m_Vfs);
    s_Self = nullptr;
  }
  QuotaVfs(const QuotaVfs&) = delete;
  QuotaVfs& operator=(const QuotaVfs&) = delete;

  std::uintmax_t Used() const {
    std::uintmax_t used = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder, ec))
      if (entry.is_regular_file(ec)) used += entry.file_size(ec);
    return used;
  }
  void SetQuota(std::uintmax_t bytes) { m_Quota = bytes; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* self = reinterpret_cast<File*>(file);
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    const int rc = s_Self->m_Real->xOpen(s_Self->m_Real, name, self->real, flags, outFlags);
    self->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
  }
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    Real(file)->pMethods->xFileSize(Real(file), &size);
    const sqlite3_int64 growth = offset + amount - size;
    if (growth > 0 && s_Self->Used() + static_cast<std::uintmax_t>(growth) > s_Self->m_Quota) return SQLITE_FULL;
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  }
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), d, n, o); }
  static int Truncate(sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
  static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
  static int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
  static int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, n, w, p);
  }
  static int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
  // No memory-mapped reads: they would pass by the wrapped file.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods kMethods = {3,
                                                  &Close,
                                                  &Read,
                                                  &Write,
                                                  &Truncate,
                                                  &Sync,
                                                  &FileSize,
                                                  &Lock,
                                                  &Unlock,
                                                  &CheckReservedLock,
                                                  &FileControl,
                                                  &SectorSize,
                                                  &DeviceCharacteristics,
                                                  &ShmMap,
                                                  &ShmLock,
                                                  &ShmBarrier,
                                                  &ShmUnmap,
                                                  &Fetch,
                                                  &Unfetch};

  static inline QuotaVfs* s_Self = nullptr;
  std::filesystem::path m_Folder;
  sqlite3_vfs* m_Real = nullptr;
  sqlite3_vfs m_Vfs{};
  std::atomic<std::uintmax_t> m_Quota{UINTMAX_MAX};
};

// Stores a new document of several pages for uid; false when the store refused it.
bool Edit(Store& store, const std::string& uid, int round) {
  try {
    store.EditUser(uid, [&](UserRecord& record) {
      record.document = json::object{{"ROUND", round}, {"TEXT", std::string(8000, static_cast<char>('a' + round % 26))}};
      return UserChange{true, {}};
    });
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

TEST(FullDisk, FreeingALittleSpaceBringsTheServerBack) {
  testsupport::TempFolder folder("glimmer-fulldisk");
  QuotaVfs disk(folder.path());
  ServerSettings settings;
  settings.data_dir = folder.path() / "data";
  settings.workers = 4;
  ServerApp app(settings);
  std::thread serving([&] { app.Run(); });
  HttpClient client(ServerAddress{"127.0.0.1", app.Endpoint().port()});
  Store& store = app.store();
  ASSERT_TRUE(store.CreateUser("player"));
  ASSERT_TRUE(Edit(store, "player", 0));
  EXPECT_EQ(client.Get("/healthz").status, 200);

  // The disk fills up as the journal grows.
  disk.SetQuota(disk.Used() + 1'000'000);
  int round = 1;
  while (round < 1000 && Edit(store, "player", round)) ++round;
  ASSERT_LT(round, 1000) << "the quota never ran out";
  const int lastStored = round - 1;
  EXPECT_FALSE(Edit(store, "player", round));
  const auto degraded = client.Get("/healthz");
  EXPECT_EQ(degraded.status, 503);
  EXPECT_NE(degraded.body.find("degraded"), std::string::npos) << degraded.body;
  EXPECT_EQ(store.ReadDocument("player")->at("ROUND").as_int64(), lastStored);

  // A little space comes free: far less than the writes that follow, which fit only once the
  // journal has been copied back and truncated.
  disk.SetQuota(disk.Used() + 64'000);
  for (int i = 0; i < 40; ++i) {
    ++round;
    ASSERT_TRUE(Edit(store, "player", round)) << "write " << i << " after the space came free";
  }
  EXPECT_EQ(client.Get("/healthz").status, 200);
  EXPECT_EQ(store.ReadDocument("player")->at("ROUND").as_int64(), round);
  app.Stop();
  serving.join();
}

}  // namespace
}  // namespace server
