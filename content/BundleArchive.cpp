/*
 * Turns the bytes of a zip into a set of assets found by lower-case name. Open keeps the bytes,
 * checks the archive and its entry names, and maps each name to its index; no entry is unpacked
 * until Read asks for it. Read and List share one mutex.
 */
#include "content/BundleArchive.h"

#include <zip.h>

#include <fmt/format.h>

#include "content/BundleHash.h"
#include "host/Files.h"

std::shared_ptr<BundleArchive> BundleArchive::Open(std::string bytes, std::string* error) {
  std::shared_ptr<BundleArchive> archive(new BundleArchive());
  archive->m_Bytes = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The 0 leaves the buffer with m_Bytes, which must be filled before this call and not change
  // afterwards.
  zip_source_t* source = zip_source_buffer_create(archive->m_Bytes.data(), archive->m_Bytes.size(), 0, &zipError);
  if (source) archive->m_Zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (!archive->m_Zip) {
    if (error) *error = fmt::format("not a bundle: {}", zip_error_strerror(&zipError));
    // The archive takes over the source when opening succeeds; after a failure it is still ours to
    // free.
    if (source) zip_source_free(source);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  const zip_int64_t count = zip_get_num_entries(archive->m_Zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive->m_Zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    const std::string_view entry = name ? std::string_view(name) : std::string_view();
    if (entry.ends_with('/')) continue;  // a folder entry holds no asset
    if (!host::Files::SafeJoin("bundle", entry)) {
      if (error) *error = fmt::format("bad entry name '{}'", entry);
      return nullptr;
    }
    // If two names differ in case alone, emplace keeps the first.
    archive->m_Entries.emplace(content::ToLowerAscii(entry), static_cast<std::uint64_t>(i));
  }
  return archive;
}

BundleArchive::~BundleArchive() {
  // Closes without writing. The members are destroyed after this body, so the buffer is still
  // there.
  if (m_Zip) zip_discard(m_Zip);
}

std::optional<std::string> BundleArchive::Read(std::string_view lowerPath) {
  std::lock_guard lock(m_Mutex);
  const auto found = m_Entries.find(lowerPath);
  if (found == m_Entries.end()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(m_Zip, found->second, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
  zip_file_t* file = zip_fopen_index(m_Zip, found->second, 0);
  if (!file) return std::nullopt;
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
  zip_fclose(file);
  // A short read counts as a failure, while an empty entry gives an empty string.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
}

std::vector<std::string> BundleArchive::List() {
  std::lock_guard lock(m_Mutex);
  std::vector<std::string> names;
  names.reserve(m_Entries.size());
  for (const auto& [name, index] : m_Entries) names.push_back(name);
  return names;
}
