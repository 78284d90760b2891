// What a client sends the server: the bytes read by the HTTP parser with the server's limits,
// and a request that parses answered by the service (sign-in, functions, content, health).
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "server/ServerApp.h"

namespace {

namespace http = boost::beast::http;

// One server, made at the first input, in a folder of its own with a little content.
server::Service& TheService() {
  static std::unique_ptr<server::ServerApp> app = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glimmer-fuzz-http";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "content" / "AOS" / "1");
    std::ofstream(folder / "content" / "AOS" / "1" / "BundleData.json") << R"({"VERSION": 1})";
    server::ServerSettings settings;
    settings.data_dir = folder / "data";
    settings.content_dir = folder / "content";
    settings.workers = 1;
    return std::make_unique<server::ServerApp>(settings);
  }();
  return app->service();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  http::request_parser<http::string_body> parser;
  parser.header_limit(8 * 1024);
  parser.body_limit(server::Service::kLargestBody);
  boost::beast::error_code error;
  parser.put(boost::asio::buffer(data, size), error);
  if (!error && !parser.is_done()) parser.put_eof(error);
  if (error || !parser.is_done()) return 0;
  TheService().Handle(parser.release(), true);
  return 0;
}
