#include "tools/common/ZipWriter.h"

#include <zip.h>

#include <algorithm>

#include <fmt/format.h>

#include "host/Files.h"

namespace tools {
namespace {
// 2000-01-01 00:00, set as the DOS date and time the entries carry, so that the packer's time
// zone does not change the bytes.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// An archive with no entries is only its end record; libzip writes no file for it.
constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};
}  // namespace

bool WriteDeterministicZip(const std::filesystem::path& file, std::vector<ZipEntry> entries, std::string* error) {
  std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
  if (entries.empty())
    return host::Files::WriteFileAtomic(file, std::string_view(kEmptyZip, sizeof kEmptyZip), error, kPublishedFile);

  std::error_code ec;
  std::filesystem::remove(file, ec);
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    if (error) *error = fmt::format("{}: {}", file.string(), zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    return false;
  }
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      if (error) *error = fmt::format("{}: entry '{}': {}", file.string(), entry.name, zip_strerror(archive));
      zip_discard(archive);
      return false;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9);
    zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0);
    zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(archive) != 0) {
    if (error) *error = fmt::format("{}: {}", file.string(), zip_strerror(archive));
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace tools
