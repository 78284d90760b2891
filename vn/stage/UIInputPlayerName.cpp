#include "vn/stage/UIInputPlayerName.h"

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <boost/regex/pending/unicode_iterator.hpp>
#include <boost/spirit/home/support/char_encoding/unicode/query.hpp>
#include <cmath>
#include <optional>
#include <vector>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Input.h"
#include "host/Log.h"
#include "host/World.h"
#include "ui/Label.h"

namespace Farlane {

namespace PlayerNameCheck {

namespace {

// The code points of the text; nullopt when it is not well-formed UTF-8.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
  std::vector<char32_t> out;
  try {
    using It = boost::u8_to_u32_iterator<std::string_view::const_iterator>;
    // The iterators know the bounds of the whole text, so a sequence cut off at the end throws
    // std::out_of_range instead of being read past.
    for (It it(text.begin(), text.begin(), text.end()), end(text.end(), text.begin(), text.end()); it != end; ++it)
      out.push_back(*it);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
  return out;
}

bool IsAsciiLetterOrDigit(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsNameLetter(char32_t c) {
  namespace ucd = boost::spirit::ucd;
  if (IsAsciiLetterOrDigit(c)) return true;
  // Combining marks and non-ASCII digits fall outside these categories: a single U+00E9 passes,
  // but an e followed by the combining accent U+0301 does not.
  const auto category = ucd::get_category(c);
  return category == ucd::properties::uppercase_letter || category == ucd::properties::lowercase_letter ||
         category == ucd::properties::other_letter;
}

// The byte length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4; }

}  // namespace

// White space is judged on code points, but the cut is made in the original bytes, so a byte
// offset moves along with the index. Malformed text comes back unchanged, which IsAllowed then
// refuses. Text of white space alone gives an empty string.
std::string Trim(std::string_view text) {
  const std::optional<std::vector<char32_t>> chars = Decode(text);
  if (!chars) return std::string(text);
  std::size_t begin = 0, first = 0;
  while (first < chars->size() && boost::spirit::ucd::is_white_space((*chars)[first])) {
    begin += SequenceLength(static_cast<unsigned char>(text[begin]));
    ++first;
  }
  std::size_t end = text.size();
  for (std::size_t last = chars->size(); last > first && boost::spirit::ucd::is_white_space((*chars)[last - 1]); --last) {
    // Steps back over the continuation bytes to the lead byte: for U+3000, stored as E3 80 80, the
    // end moves three bytes.
    do --end;
    while (end > begin && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  }
  return std::string(text.substr(begin, end - begin));
}

bool IsAllowed(std::string_view text) {
  const std::optional<std::vector<char32_t>> chars = Decode(text);
  return chars && !chars->empty() && std::all_of(chars->begin(), chars->end(), IsNameLetter);
}

}  // namespace PlayerNameCheck

void UIInputPlayerName::Initialization() {
  SLayer::Initialization();
  ShowText();
}

void UIInputPlayerName::OnUpdate(float dt) {
  const std::string_view typed = host::World::Main().input().text();
  const bool caretWasOn = CaretOn();
  m_CaretTime += dt;
  if (typed.empty()) {
    if (CaretOn() != caretWasOn) ShowText();
    return;
  }
  // Typing or erasing shows the caret at once.
  m_CaretTime = 0;
  for (std::size_t at = 0; at < typed.size();) {
    if (typed[at] == host::Input::kErase) {
      EraseLastCharacter();
      ++at;
      continue;
    }
    const std::size_t end = std::min(typed.find(host::Input::kErase, at), typed.size());
    std::string next = m_Text + std::string(typed.substr(at, end - at));
    const std::optional<std::vector<char32_t>> chars = PlayerNameCheck::Decode(next);
    if (chars && static_cast<int>(chars->size()) <= m_MaxLength) m_Text = std::move(next);
    at = end;
  }
  ShowText();
}

void UIInputPlayerName::EraseLastCharacter() {
  std::size_t end = m_Text.size();
  if (end == 0) return;
  do --end;
  while (end > 0 && (static_cast<unsigned char>(m_Text[end]) & 0xC0) == 0x80);
  m_Text.resize(end);
}

bool UIInputPlayerName::CaretOn() const { return std::fmod(m_CaretTime, 2 * kCARET_BLINK) < kCARET_BLINK; }

void UIInputPlayerName::ShowText() {
  if (m_InputLabel) m_InputLabel->SetText(CaretOn() ? m_Text + std::string(kCARET) : m_Text);
}

void UIInputPlayerName::OnClickConfirm() {
  const std::string name = PlayerNameCheck::Trim(m_Text);
  TextManager& texts = TextManager::Instance();
  UIPopUp* popUp = PoolManager::Instance().Pop<UIPopUp>();
  if (!popUp) {
    host::log::Error("name input: no pop-up to ask with");
    return;
  }
  if (!PlayerNameCheck::IsAllowed(name)) {
    popUp->MainBundleText(kTEXT_REJECTED);
    popUp->ButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1);
    popUp->Show();
    return;
  }
  std::string question = texts.GetBundleText(kTEXT_CONFIRM);
  boost::algorithm::replace_all(question, "{0}", name);
  popUp->MainStringText(question);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [this, name] { Send(name); });
  popUp->Show();
}

void UIInputPlayerName::Send(const std::string& name) {
  // A copy: an accepted name removes the layer, and what it holds, while the request runs.
  const NameRequest request = m_NameRequest;
  if (!request) {
    host::log::Error("name input: no way to send the name");
    return;
  }
  request(name, [this](bool accepted) {
    if (!accepted) return;  // the request layer has told the player; the layer stays open
    // Runs before the layer is popped, because DisposeObject clears this callback.
    if (m_OnAccepted) m_OnAccepted();
    GameManager::Instance().Pop(this);
  });
}

void UIInputPlayerName::DisposeObject() {
  m_NameRequest = nullptr;
  m_OnAccepted = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIInputPlayerName)

}  // namespace Farlane
