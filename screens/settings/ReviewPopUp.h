#pragma once
// The store-review request after an episode: a question with "Write a Review" and "Later". The
// review answer is recorded on the server first, then the store page opens (only an https or
// http address); "Later" does nothing, so the request comes again after a later chapter.
#include <string_view>

namespace ReviewPopUp {

inline constexpr int kTEXT_QUESTION_FIRST = 10019;  // one of four wordings, at random
inline constexpr int kTEXT_QUESTION_LAST = 10022;
inline constexpr int kTEXT_REVIEW = 10023;
inline constexpr int kTEXT_LATER = 10024;

void Show();
// Opens the store page from the server data, when it is a web address (logged otherwise).
void OpenStorePage();

}  // namespace ReviewPopUp
