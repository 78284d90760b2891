#pragma once
// Numbered texts of the current language: the local table ships with the application (pop-ups,
// the title, errors: there from the first frame), the server table comes with the downloaded
// scripts. A missing number reads as the empty string.
#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/Language.h"
#include "framework/Singleton.h"

namespace ui {
class Label;
}

namespace Farlane {

struct StringData {
  int INDEX = 0;
  std::string STRING;
};
BOOST_DESCRIBE_STRUCT(StringData, (), (INDEX, STRING))
using STRING_DATA = StringData;

class TextManager : public SingletonSceneObject<TextManager> {
 public:
  static constexpr std::string_view kSERVER_TEXT_PATH = "Scripts/STRING_SERVER";
  static constexpr std::string_view kLOCAL_TEXT_PATH = "Scripts/STRING_LOCAL";

  void LoadLocalTextFile(std::string_view path);
  void LoadBundleTextFile(std::string_view bundle, std::string_view path, std::string_view extension);
  void LoadBundleTextFile(std::string_view text);

  const std::string& GetLocalText(int index) const;
  const std::string& GetBundleText(int index) const;
  const std::string& GetRandomLocalText(int min, int max) const;
  const std::string& GetRandomBundleText(int min, int max) const;
  // A text in any language, read from the file again without touching the tables: the local
  // resource, or the scripts bundle's server table (the built-in one when no bundle has it).
  // "" when no entry has the number; nullopt when the entry has no text in that language.
  std::optional<std::string> GetLanguageText(SystemLanguage language, int index, bool isLocal) const;
  void TextReset();
  void DisposeObject() override;

  std::size_t LocalCount() const { return m_DicLocalText.size(); }
  std::size_t BundleCount() const { return m_DicBundleText.size(); }

 private:
  // Fills `table` from a file's text in the current language; `source` names it in errors.
  static void Fill(std::unordered_map<int, std::string>& table, std::string_view text, std::string_view source);
  std::optional<std::string> ServerTableText() const;

  std::unordered_map<int, std::string> m_DicLocalText;
  std::unordered_map<int, std::string> m_DicBundleText;
};

// Sets its label's text from the local or server table once, when its object is created,
// then removes itself.
class TextInitializer : public SObject {
 public:
  void Awake() override;
  void DisposeObject() override {}

  ui::Label* m_Label = nullptr;
  int m_TextCode = 0;
  bool m_IsLocalText = true;
  SystemLanguage m_Language = SystemLanguage::Korean;

  BOOST_DESCRIBE_CLASS(TextInitializer, (), (m_Label, m_TextCode, m_IsLocalText, m_Language), (), ())
};

}  // namespace Farlane
