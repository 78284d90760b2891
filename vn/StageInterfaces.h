#pragma once
// The stage layers the script player drives, and what those layers may ask of the player.
//
// The direction convention: the player sets a layer's EnableDirection just before it calls
// UpdateUI. The layer clears the flag when its transition, animation or typing is over, calls
// the continuation it was given exactly once (possibly at once, inside UpdateUI), and jumps to
// its end state on FinishDirection(), which is what a tap during the direction does.
#include <functional>
#include <string>
#include <vector>

#include "framework/SLayer.h"
#include "vn/script/ScriptRecords.h"

namespace Farlane {

using VNAction = std::function<void()>;

enum class kAUTO { None = 0, Auto = 1, FastAuto = 2 };
BOOST_DESCRIBE_ENUM(kAUTO, None, Auto, FastAuto)

// The player's state: nothing playing, common lines, a choice open, inside a chosen branch.
enum class kVN_STATE { None = 0, Talk = 1, Select = 2, SelectTalk = 3 };
BOOST_DESCRIBE_ENUM(kVN_STATE, None, Talk, Select, SelectTalk)

// Where story content is read from: the build's own resources, the application's own bundle
// folder, or bundles downloaded from the content server.
enum class kRESOURCE_PATH { Resource = 0, Local = 1, Bundle = 2 };
BOOST_DESCRIBE_ENUM(kRESOURCE_PATH, Resource, Local, Bundle)

class UIBaseVNLayer : public SLayer {
 public:
  bool EnableDirection() const { return m_EnableDirection; }
  void SetEnableDirection(bool enable) { m_EnableDirection = enable; }
  // An empty part hides the layer instead of being passed to it.
  bool IgnoreEmptyData() const { return m_IgnoreEmptyData; }
  void SetIgnoreEmptyData(bool ignore) { m_IgnoreEmptyData = ignore; }

  // Completes the running direction at once.
  virtual void FinishDirection() = 0;

 private:
  bool m_EnableDirection = false;
  bool m_IgnoreEmptyData = false;
};

class UIBaseBackground : public UIBaseVNLayer {
 public:
  virtual void UpdateUI(const VN_BG_DATA& data, VNAction endCallback) = 0;
};

class UIBaseScreenEffect : public UIBaseVNLayer {
 public:
  virtual void UpdateUI(const VN_SCREEN_EFFECT_DATA& data, VNAction endCallback) = 0;
};

class UIBaseCharacter : public UIBaseVNLayer {
 public:
  // The characters on stage for this line; the set replaces the previous one.
  virtual void UpdateUI(const std::vector<VN_CHARACTER_DATA>& data) = 0;
};

class UIBaseCutScene : public UIBaseVNLayer {
 public:
  virtual void UpdateUI(const VN_ILLUST_DATA& data) = 0;
};

class UIBaseTalkBox : public UIBaseVNLayer {
 public:
  // Types the line; calls `callback` once when the line is complete.
  virtual void UpdateUI(const VN_SCRIPT_DATA& scriptData, VNAction callback) = 0;
  // The typed text grew by a line; `text` is the piece that wrapped.
  virtual void OnChangeLine(const std::string& /*text*/) {}
};

// A text presenter used in place of a talk box when none is registered.
class UIBaseScript : public UIBaseVNLayer {
 public:
  virtual void UpdateUI(const VN_SCRIPT_DATA& scriptData, VNAction callback) = 0;
};

class UIBaseSelect : public UIBaseVNLayer {
 public:
  // The options of the group, in table order (possibly none).
  virtual void UpdateUI(const VN_EPISODE_SELECT_DATA& data, const std::vector<VN_SELECT_DATA>& list) = 0;
};

class UIBaseVNDebug : public UIBaseVNLayer {
 public:
  virtual void UpdateUI(int index) = 0;
};

// What the stage layers may ask of the running script player. The player of the game derives
// from this through VNScriptManager<T>; Current() is that player while it lives.
class VNScriptPlayer {
 public:
  VNScriptPlayer(const VNScriptPlayer&) = delete;
  VNScriptPlayer& operator=(const VNScriptPlayer&) = delete;

  static VNScriptPlayer* Current() { return s_Current; }

  virtual kAUTO Auto() const = 0;
  virtual kVN_STATE State() const = 0;
  virtual kRESOURCE_PATH ResourcePath() const = 0;
  // The episode being played is a replay: the choice layer picks the saved option itself.
  virtual bool IsReplay() const = 0;
  virtual int GetCurrentIndex() const = 0;
  // The line's text, or "" (the captions of options).
  virtual std::string GetScript(int index) const = 0;
  // Enters the picked option's branch: (button line + 1, the button line's SELECT_TYPE).
  virtual bool MoveToSelect(int index, int scriptType) = 0;
  // A replay continues in the saved option's branch from the next advance.
  virtual void SetReplayIndex(int index, int selectType) = 0;
  virtual bool MoveToNext() = 0;

 protected:
  VNScriptPlayer() { s_Current = this; }
  virtual ~VNScriptPlayer() { WithdrawCurrent(); }
  // The player is going: layers no longer reach it.
  void WithdrawCurrent() {
    if (s_Current == this) s_Current = nullptr;
  }

 private:
  static inline VNScriptPlayer* s_Current = nullptr;
};

}  // namespace Farlane
