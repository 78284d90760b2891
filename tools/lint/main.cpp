// glimmerhaven-lint DIR [--generated DIR]...: checks the content under DIR, whose sounds may also
// be among the generated bundle sources; prints one line per problem (file, entry, reason) and
// exits with status 1 when any is more than a warning.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "tools/common/ContentLint.h"

int main(int argc, char** argv) {
  CLI::App app("Checks the game's content tables and texts.");
  std::string folder;
  std::vector<std::string> generated;
  app.add_option("folder", folder, "content folder")->required();
  app.add_option("--generated", generated, "more bundle sources written at build time (art, sound), one folder per bundle");
  CLI11_PARSE(app, argc, argv);

  const std::vector<tools::LintIssue> issues =
      tools::LintContent(folder, std::vector<std::filesystem::path>(generated.begin(), generated.end()));
  for (const tools::LintIssue& issue : issues) fmt::print(stderr, "{}\n", tools::ToString(issue));
  if (tools::HasErrors(issues)) {
    fmt::print(stderr, "lint: {} problem(s)\n", issues.size());
    return 1;
  }
  fmt::print("lint: {} is clean\n", folder);
  return 0;
}
