#pragma once
// The character layer: the characters of the current line at their stage positions or as the
// talk box's portrait. Its direction lasts until every character of the line has settled (its
// face fade is over); a tap settles them all at once.
#include <boost/describe.hpp>
#include <functional>
#include <vector>

#include "vn/StageInterfaces.h"
#include "vn/stage/CharacterConstants.h"

namespace Farlane {

class UICharTexture;

class UICharacter : public UIBaseCharacter {
 public:
  enum class kNOTIFY { CharClear = 0, CharLoad = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, CharClear, CharLoad)

  static constexpr std::string_view kLAYOUT_ASSET = "Object/CharacterConstants";

  void Initialization() override;
  void UpdateUI(const std::vector<VN_CHARACTER_DATA>& data) override;
  void Notify(const NotifyValue& value) override;
  void FinishDirection() override;
  void Hide() override;
  void DisposeObject() override;

  // The talk box the portraits sit in: its depth, and how it narrows its text beside a portrait
  // of the given width. Without one, portraits draw just above the stage and nothing narrows.
  void SetTalkBox(const SLayer* talkBox, std::function<void(float charWidth)> talkboxOnChar);
  // The layout table; the loaded one unless a test or a tool sets its own.
  void SetCharConstants(CharacterConstants table) { m_CharConstants = std::move(table); }

  // One character has settled; the direction completes when the last one has.
  void OnCharLoad();

  host::Vec2 GetPosition(int posIndex) const;
  host::Vec2 GetFacePosition(int family) const { return m_CharConstants.GetFacePos(family); }
  host::Vec2 GetTalkCharScale() const { return m_CharConstants.m_TalkCharScale; }
  TalkCharPosData GetTalkCharPosition(int family) const { return m_CharConstants.GetTalkCharPos(family); }
  float GetTalkCharFilled(int family) const { return m_CharConstants.GetTalkCharFilled(family); }
  int TalkBoxDepth() const;
  void TalkboxOnChar(float charWidth) const;

  const std::vector<UICharTexture*>& OnStage() const { return m_CharData; }
  int LoadCount() const { return m_LoadCount; }
  int CharCount() const { return m_CharCount; }

  // Raised on tall screens by the episode play.
  float m_AdverTisePosY = 0;

  BOOST_DESCRIBE_CLASS(UICharacter, (), (), (), (m_AdverTisePosY))

 private:
  void LoadCharConstants();
  void DisposeAll();

  CharacterConstants m_CharConstants;
  std::vector<UICharTexture*> m_CharData;
  int m_LoadCount = 0;
  int m_CharCount = 0;
  const SLayer* m_TalkBox = nullptr;
  std::function<void(float)> m_TalkboxOnChar;
};

}  // namespace Farlane
