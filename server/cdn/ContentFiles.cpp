#include "server/cdn/ContentFiles.h"

#include <fmt/format.h>
#include <boost/beast/http/field.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>

namespace server {
namespace {

namespace http = boost::beast::http;

bool IsSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  for (char c : name) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
};

enum class RangeKind { kWhole, kPart, kUnsatisfiable };

// One range of "bytes=a-b", "bytes=a-" or "bytes=-n"; anything else serves the whole file, as
// a server may when it does not take a range form.
RangeKind ParseRange(std::string_view header, std::uint64_t size, ByteRange& range) {
  constexpr std::string_view kPrefix = "bytes=";
  if (header.substr(0, kPrefix.size()) != kPrefix) {
    return RangeKind::kWhole;
  }
  const std::string_view spec = header.substr(kPrefix.size());
  const std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) {
    return RangeKind::kWhole;
  }
  const std::string_view from = spec.substr(0, dash);
  const std::string_view to = spec.substr(dash + 1);
  if (from.empty()) {
    const std::optional<std::uint64_t> suffix = ParseNumber(to);
    if (!suffix) {
      return RangeKind::kWhole;
    }
    if (*suffix == 0 || size == 0) {
      return RangeKind::kUnsatisfiable;
    }
    range = {size - std::min(*suffix, size), size - 1};
    return RangeKind::kPart;
  }
  const std::optional<std::uint64_t> first = ParseNumber(from);
  const std::optional<std::uint64_t> last =
      to.empty() ? std::optional<std::uint64_t>(size - 1) : ParseNumber(to);
  if (!first || !last) {
    return RangeKind::kWhole;
  }
  if (*first >= size) {
    return RangeKind::kUnsatisfiable;
  }
  if (*last < *first) {
    return RangeKind::kWhole;
  }
  range = {*first, std::min(*last, size - 1)};
  return RangeKind::kPart;
}

Response Plain(const Request& request, http::status status, std::string text) {
  Response response{status, request.version()};
  response.set(http::field::content_type, "text/plain");
  response.body() = std::move(text);
  response.prepare_payload();
  return response;
}

}  // namespace

ContentFiles::ContentFiles(std::filesystem::path root) : root_(std::move(root)) {}

Response ContentFiles::Serve(const Request& request, std::string_view relative) const {
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    return Plain(request, http::status::method_not_allowed, "GET or HEAD only\n");
  }
  std::filesystem::path path = root_;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    const std::string_view name = relative.substr(start, slash - start);
    if (!IsSafeName(name)) {
      return Plain(request, http::status::not_found, "no such file\n");
    }
    path /= std::string(name);
    start = slash + 1;
  }
  std::error_code error;
  std::error_code root_error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  const std::filesystem::path real_root = std::filesystem::canonical(root_, root_error);
  const auto inside = [&] {
    const auto mismatch =
        std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end());
    return mismatch.first == real_root.end();
  };
  if (error || root_error || !std::filesystem::is_regular_file(real, error) || !inside()) {
    return Plain(request, http::status::not_found, "no such file\n");
  }
  const std::uint64_t size = std::filesystem::file_size(real, error);
  const auto modified = std::filesystem::last_write_time(real, error);
  if (error) {
    return Plain(request, http::status::not_found, "no such file\n");
  }
  const std::string etag = fmt::format(
      "\"{:x}-{:x}\"", size, static_cast<std::uint64_t>(modified.time_since_epoch().count()));

  Response response{http::status::ok, request.version()};
  response.set(http::field::etag, etag);
  response.set(http::field::accept_ranges, "bytes");
  response.set(http::field::content_type, "application/octet-stream");
  if (request[http::field::if_none_match] == etag) {
    response.result(http::status::not_modified);
    return response;
  }
  ByteRange range{0, size == 0 ? 0 : size - 1};
  const auto range_header = request[http::field::range];
  const RangeKind kind =
      range_header.empty() ? RangeKind::kWhole : ParseRange(range_header, size, range);
  if (kind == RangeKind::kUnsatisfiable) {
    Response refused = Plain(request, http::status::range_not_satisfiable, "");
    refused.set(http::field::content_range, fmt::format("bytes */{}", size));
    return refused;
  }
  const std::uint64_t length = size == 0 ? 0 : range.last - range.first + 1;
  if (kind == RangeKind::kPart) {
    response.result(http::status::partial_content);
    response.set(http::field::content_range,
                 fmt::format("bytes {}-{}/{}", range.first, range.last, size));
  }
  if (request.method() == http::verb::get) {
    std::ifstream in(real, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(range.first));
    response.body().resize(length);
    in.read(response.body().data(), static_cast<std::streamsize>(length));
    if (!in) {
      return Plain(request, http::status::internal_server_error, "the file cannot be read\n");
    }
    response.prepare_payload();
  } else {
    response.content_length(length);
  }
  return response;
}

}  // namespace server
