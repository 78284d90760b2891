#pragma once
// How the talk box cuts a line into the pieces it types one at a time: one character each,
// a markup tag ("[b]", "[/i]", "[-]", "[ff8800]") as a single piece, and emoticon markers
// ("$%012" plus two unread characters) taken out of the text and remembered by position.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Farlane {

struct TalkPieces {
  std::vector<std::string> tokens;
  // Emoticon markers: number of pieces queued before the marker → emoticon number.
  std::map<int, int> emoticons;
};

// Characters are UTF-8 code points. A marker that is cut short, whose number is not three
// digits, or that follows another marker with no piece between them is typed as plain text
// (the second of two adjacent markers is dropped).
TalkPieces SplitTalkText(std::string_view text);

}  // namespace Farlane
