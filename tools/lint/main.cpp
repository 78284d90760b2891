// glimmerhaven-lint DIR: checks the content under DIR; prints one line per problem (file,
// entry, reason) and exits with status 1 when there is any.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

#include "tools/common/ContentLint.h"

int main(int argc, char** argv) {
  CLI::App app("Checks the game's content tables and texts.");
  std::string folder;
  app.add_option("folder", folder, "content folder")->required();
  CLI11_PARSE(app, argc, argv);

  const std::vector<tools::LintIssue> issues = tools::LintContent(folder);
  for (const tools::LintIssue& issue : issues) fmt::print(stderr, "{}\n", tools::ToString(issue));
  if (!issues.empty()) {
    fmt::print(stderr, "lint: {} problem(s)\n", issues.size());
    return 1;
  }
  fmt::print("lint: {} is clean\n", folder);
  return 0;
}
