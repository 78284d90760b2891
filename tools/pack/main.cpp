// glimmerhaven-pack --assets DIR [--generated DIR]... --out DIR --version N [--local DIR]: packs the content for
// one content version; on refused content prints every problem and exits with status 1.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/ContentPacker.h"

int main(int argc, char** argv) {
  CLI::App app("Packs the game's content into versioned bundles.");
  tools::PackOptions options;
  std::string assets;
  std::string out;
  std::string local;
  std::vector<std::string> generated;
  app.add_option("--assets", assets, "content source folder, one folder per bundle")->required();
  app.add_option("--generated", generated, "more bundle sources written at build time (art, sound), one folder per bundle");
  app.add_option("--out", out, "output folder; gets AOS/<version>/ and Android/")->required();
  app.add_option("--version", options.version, "content version")->required();
  app.add_option("--local", local, "folder for the local-mode copy (default <out>/Android)");
  CLI11_PARSE(app, argc, argv);
  options.assets = assets;
  options.generated.assign(generated.begin(), generated.end());
  options.out = out;
  options.localDir = local;

  const tools::PackResult result = tools::PackContent(options);
  for (const std::string& warning : result.warnings) fmt::print(stderr, "{}\n", warning);
  for (const std::string& error : result.errors) fmt::print(stderr, "{}\n", error);
  if (!result.ok) {
    fmt::print(stderr, "pack: refused, {} problem(s)\n", result.errors.size());
    return 1;
  }
  fmt::print("packed {} bundles, {} bytes, into {} and {}\n", result.bundleData.BUNDLE_SIZE.size(), result.bundleData.TOTAL_SIZE,
             result.versionDir.string(), result.localDir.string());
  return 0;
}
