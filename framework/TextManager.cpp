#include "framework/TextManager.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "framework/LocalizationSettings.h"
#include "framework/ResourceManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "ui/Label.h"

namespace Farlane {

namespace {

// Lookups return references, so the empty result needs an object that outlives the call.
const std::string kEmpty;

// Gives the key of a language inside "SCRIPT": Korean becomes "KOREAN". The lambda takes unsigned
// char because toupper is undefined for negative values.
std::string UpperName(SystemLanguage language) {
  std::string key(host::json::EnumName(language));
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
  return key;
}

const std::string& Lookup(const std::unordered_map<int, std::string>& table, int index) {
  auto it = table.find(index);
  return it == table.end() ? kEmpty : it->second;
}

int Draw(int min, int max) {
  static std::mt19937 rng{host::NextRandomSeed()};
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(rng);
}

// Calls `each(index, script)` for every entry with a "SCRIPT" object; false when the text is
// not a JSON array (reported in `error`).
template <class Each>
bool ForEachEntry(std::string_view text, std::string& error, Each each) {
  boost::system::error_code ec;
  boost::json::value doc = boost::json::parse(text, ec);
  if (ec) {
    error = "not JSON: " + ec.message();
    return false;
  }
  if (!doc.is_array()) {
    error = "not a JSON array";
    return false;
  }
  for (const auto& entry : doc.as_array()) {
    if (!entry.is_object()) continue;
    const auto* index = entry.as_object().if_contains("INDEX");
    const auto* script = entry.as_object().if_contains("SCRIPT");
    // A malformed entry is skipped without a message and the rest still load. The number must be a
    // JSON integer; "7" in quotes does not count.
    if (!index || !index->is_int64() || !script || !script->is_object()) continue;
    // Stopping early is not a failure: the function still returns true.
    if (!each(static_cast<int>(index->as_int64()), script->as_object())) break;
  }
  return true;
}

}  // namespace

// Only adds to the table, so callers clear it first; otherwise the old texts would win over the
// new ones as duplicates.
void TextManager::Fill(std::unordered_map<int, std::string>& table, std::string_view text, std::string_view source) {
  const std::string key = UpperName(LocalizationSettings::Instance().GetCurrentLanguage());
  std::string error;
  const bool ok = ForEachEntry(text, error, [&](int index, const boost::json::object& script) {
    const auto* s = script.if_contains(key);
    // A text missing in this language reads as empty; a repeated number keeps its first text.
    auto [it, inserted] = table.try_emplace(index, s && s->is_string() ? std::string(s->as_string()) : std::string());
    if (!inserted) host::log::Warn("texts '{}': number {} appears more than once; the first is kept", source, index);
    return true;
  });
  if (!ok) host::log::Error("texts '{}': {}; no texts loaded", source, error);
}

void TextManager::LoadLocalTextFile(std::string_view path) {
  m_DicLocalText.clear();
  std::optional<std::string> text = host::Resources::Main().ReadText(path);
  if (!text) {
    host::log::Error("texts '{}': no such resource", path);
    return;
  }
  Fill(m_DicLocalText, *text, path);
}

void TextManager::LoadBundleTextFile(std::string_view bundle, std::string_view path, std::string_view extension) {
  std::optional<std::string> text = ResourceManager::Instance().LoadBundleText(bundle, path, extension);
  if (!text) {
    host::log::Error("texts: bundle '{}' has no '{}{}'", bundle, path, extension);
    // This early return never reaches the overload that clears the table, so it is cleared here.
    m_DicBundleText.clear();
    return;
  }
  LoadBundleTextFile(*text);
}

void TextManager::LoadBundleTextFile(std::string_view text) {
  m_DicBundleText.clear();
  Fill(m_DicBundleText, text, kSERVER_TEXT_PATH);
}

// The reference points into the table and ends with the next load or TextReset; copy the text to
// keep it longer.
const std::string& TextManager::GetLocalText(int index) const { return Lookup(m_DicLocalText, index); }
const std::string& TextManager::GetBundleText(int index) const { return Lookup(m_DicBundleText, index); }
// The draw covers numbers, not entries, so a gap in the range can yield the empty string.
const std::string& TextManager::GetRandomLocalText(int min, int max) const { return GetLocalText(Draw(min, max)); }
const std::string& TextManager::GetRandomBundleText(int min, int max) const { return GetBundleText(Draw(min, max)); }

std::optional<std::string> TextManager::ServerTableText() const {
  if (auto t = ResourceManager::Instance().LoadBundleText("scripts", kSERVER_TEXT_PATH, ".json")) return t;
  return host::Resources::Main().ReadText(kSERVER_TEXT_PATH);
}

std::optional<std::string> TextManager::GetLanguageText(SystemLanguage language, int index, bool isLocal) const {
  const std::optional<std::string> text = isLocal ? host::Resources::Main().ReadText(kLOCAL_TEXT_PATH) : ServerTableText();
  if (!text) return std::string();
  const std::string key = UpperName(language);
  // Starts as "", which stays the answer when no entry matches or the text is not valid JSON; that
  // error is not logged here.
  std::optional<std::string> result = std::string();
  std::string error;
  ForEachEntry(*text, error, [&](int i, const boost::json::object& script) {
    if (i != index) return true;
    const auto* s = script.if_contains(key);
    result = s && s->is_string() ? std::optional<std::string>(std::string(s->as_string())) : std::nullopt;
    // Stops at the first match, in line with Fill, which keeps the first of repeated numbers. If
    // entry 7 holds only "KOREAN", any other language gives nullopt.
    return false;
  });
  return result;
}

void TextManager::TextReset() {
  m_DicLocalText.clear();
  m_DicBundleText.clear();
}

void TextManager::DisposeObject() {
  TextReset();
  SingletonSceneObject<TextManager>::DisposeObject();
}

// Reads the table once, so the texts must be loaded before the object is created; otherwise the
// label is set to empty and stays so. A label assigned in m_Label takes precedence over one on the
// same object.
void TextInitializer::Awake() {
  ui::Label* label = m_Label ? m_Label : sceneObject().GetComponent<ui::Label>();
  if (label) {
    TextManager& texts = TextManager::Instance();
    label->SetText(m_IsLocalText ? texts.GetLocalText(m_TextCode) : texts.GetBundleText(m_TextCode));
  }
  DestroyImmediate();  // runs once
}

HOST_COMPONENT(TextInitializer)

}  // namespace Farlane
