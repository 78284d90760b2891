#pragma once
// The checks content must pass before it ships: every table and text file is well-formed JSON
// of the expected shape with no key written twice, INDEX values are unique within a table,
// every item code a row names exists in the ITEM table, and every text number has every
// language its file has (Korean and English at least). Episode scripts ("Scripts/Episode/")
// have lines of the right shape numbered from 1 with no gap, every choice group they open has
// options in the SELECT table whose button lines follow the choice with a mark of their own, and
// every speaker's name is a server text. The pictures (background, overlay, illustration, cut
// scene) and sounds (music, effect) a line names are in the bundle sources of their kind, when
// the folder holds sources of that bundle. The episode table names only scripts that exist and
// whose first line starts the music, with titles among the server texts; the illustration
// table replays only episodes of the episode table; an outfit an episode or option asks for is
// in the WAREHOUSE table with a name among the server texts. An episode script no table names,
// and a choice group no script opens, are warnings: they ship but nothing plays them.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct LintIssue {
  std::string file;   // relative to the checked folder
  std::string entry;  // "[3].REWARD[0].ITEM_CODE", "text 10001"; empty for the whole file
  std::string reason;
  bool warning = false;  // reported, but does not refuse the content
};

std::string ToString(const LintIssue& issue);

// Checks every .json file under `folder`; the issues in file order. `generated` are more
// bundle sources (one folder per bundle, as `folder`) that the art and sound generator writes
// at build time: what the content names may be found there too.
std::vector<LintIssue> LintContent(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& generated = {});

// Whether any issue refuses the content.
bool HasErrors(const std::vector<LintIssue>& issues);

}  // namespace tools
