#pragma once
// The records of the story content: the lines of an episode script, the episode table
// ("Scripts/DIRECTION_SEQ") and the choice table ("Scripts/SELECT"). Each is read from JSON by
// its upper-case field names; a missing member keeps the default below.
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "data/TableData.h"

struct VN_SOUND_DATA {
  std::string BGM;     // "": keep the music; "1": stop it; else the music to loop
  std::string EFFECT;  // "": nothing; "1": stop the effects; else the effect to play once

  bool IsEmpty() const { return BGM.empty() && EFFECT.empty(); }
};
BOOST_DESCRIBE_STRUCT(VN_SOUND_DATA, (), (BGM, EFFECT))

struct VN_BG_DATA {
  std::string IMAGE_NAME;  // "BG/" + name
  int EFFECT = 0;          // transition type
  float DURATION = 0;      // seconds; 0 takes the layer's default

  bool IsEmpty() const { return IMAGE_NAME.empty(); }
};
BOOST_DESCRIBE_STRUCT(VN_BG_DATA, (), (IMAGE_NAME, EFFECT, DURATION))

struct VN_SCREEN_EFFECT_DATA {
  std::string IMAGE_NAME;  // "ScreenEffect/" + name
  int EFFECT = 0;
  float DURATION = 0;

  bool IsEmpty() const { return IMAGE_NAME.empty() && EFFECT == 0; }
};
BOOST_DESCRIBE_STRUCT(VN_SCREEN_EFFECT_DATA, (), (IMAGE_NAME, EFFECT, DURATION))

struct VN_CHARACTER_DATA {
  int CODE = 0;
  int FACE = 0;
  int EMOTION = 0;
  int POSITION = 0;  // kCHARACTER_POS

  bool IsEmpty() const { return CODE == 0 && FACE == 0 && EMOTION == 0 && POSITION == 0; }
};
BOOST_DESCRIBE_STRUCT(VN_CHARACTER_DATA, (), (CODE, FACE, EMOTION, POSITION))

struct VN_ILLUST_DATA {
  int TYPE = 0;
  std::string IMAGE_NAME;
  int EFFECT = 0;
  float DURATION = 0;
  float POS_X = 0;
  float POS_Y = 0;

  // The kind and the length alone change nothing on the stage.
  bool IsEmpty() const { return IMAGE_NAME.empty() && EFFECT == 0 && POS_X == 0.0f && POS_Y == 0.0f; }
};
BOOST_DESCRIBE_STRUCT(VN_ILLUST_DATA, (), (TYPE, IMAGE_NAME, EFFECT, DURATION, POS_X, POS_Y))

struct VN_EPISODE_SELECT_DATA {
  int GROUP_CODE = 0;    // 0: the line opens no choice
  float TIME_LIMIT = 0;  // seconds allowed for the choice

  bool IsEmpty() const { return GROUP_CODE == 0; }
};
BOOST_DESCRIBE_STRUCT(VN_EPISODE_SELECT_DATA, (), (GROUP_CODE, TIME_LIMIT))

struct VN_SCRIPT_DATA {
  float SPEED = 0;      // typing speed factor; 0 types at the talk box's base interval
  int SELECT_TYPE = 0;  // branch mark: 0 for the common story, the option's mark inside its branch
  int NAME_CODE = 0;    // server text of the speaker's name; 0 for narration
  std::string TEXT;     // in the current language; the file holds one member per language

  VN_SCRIPT_DATA Copy() const { return *this; }
  // Nothing to say and nobody saying it.
  bool IsEmpty() const { return TEXT.empty() && NAME_CODE == 0; }
};
BOOST_DESCRIBE_STRUCT(VN_SCRIPT_DATA, (), (SPEED, SELECT_TYPE, NAME_CODE, TEXT))

struct VN_EPISODE_DATA {
  int INDEX = 0;
  VN_SOUND_DATA SOUND;
  float VIB = 0;  // non-zero: vibrate once as the line starts
  VN_BG_DATA BG;
  VN_SCREEN_EFFECT_DATA SCREEN_EFFECT;
  std::vector<VN_CHARACTER_DATA> CHARACTER;
  VN_ILLUST_DATA ILLUST;
  VN_EPISODE_SELECT_DATA SELECT;
  VN_SCRIPT_DATA SCRIPT;
  int ESCAPE = 0;  // 1: the last line of the episode

  bool IsEscape() const { return ESCAPE == 1; }
};
BOOST_DESCRIBE_STRUCT(VN_EPISODE_DATA, (), (INDEX, SOUND, VIB, BG, SCREEN_EFFECT, CHARACTER, ILLUST, SELECT, SCRIPT, ESCAPE))

// A condition of an episode or a choice option.
struct If {
  int NEED_TYPE = 0;  // kIF_TYPE
  int NEED_INDEX = 0;
  int NEED_QTY = 0;
};
BOOST_DESCRIBE_STRUCT(If, (), (NEED_TYPE, NEED_INDEX, NEED_QTY))

struct SceneNumber {
  int CURRENT = 0;  // the chapter of the episode
  int NEXT = 0;     // the chapter that follows
};
BOOST_DESCRIBE_STRUCT(SceneNumber, (), (CURRENT, NEXT))

struct Pay {
  int NEED_ITEM = 0;
  int NEED_QTY = 0;

  bool IsEmpty() const { return NEED_ITEM == 0 && NEED_QTY == 0; }
};
BOOST_DESCRIBE_STRUCT(Pay, (), (NEED_ITEM, NEED_QTY))

// A row of the episode table.
struct DirectionSEQData {
  int INDEX = 0;
  int STRING_INDEX = 0;
  std::string DIRECTION_FILE;  // "Scripts/Episode/" + this
  int ACTIVE = 0;
  SceneNumber SCENE_NUMBER;
  int TYPE = 0;  // kEPISODE
  Pay PAY;
  int OR = 0;
  std::vector<If> IF;
  std::vector<Reward> REWARD;
};
BOOST_DESCRIBE_STRUCT(DirectionSEQData, (),
                      (INDEX, STRING_INDEX, DIRECTION_FILE, ACTIVE, SCENE_NUMBER, TYPE, PAY, OR, IF, REWARD))

struct VN_SELECT_PAY_DATA {
  int NEED_ITEM = 0;
  int NEED_QTY = 0;

  bool IsEmpty() const { return NEED_ITEM == 0 && NEED_QTY == 0; }
};
BOOST_DESCRIBE_STRUCT(VN_SELECT_PAY_DATA, (), (NEED_ITEM, NEED_QTY))

struct VN_REWARD_DATA {
  int TYPE = 0;  // kREWARD_TYPE
  int ITEM_CODE = 0;
  int QTY = 0;
};
BOOST_DESCRIBE_STRUCT(VN_REWARD_DATA, (), (TYPE, ITEM_CODE, QTY))

// The favor a choice's rewards give, or nullptr: each favor reward replaces the one before it
// and a favor for all characters ends the list. The pick's request grants this one, and the
// favor presentation shows this one.
inline const VN_REWARD_DATA* AppliedFavorReward(const std::vector<VN_REWARD_DATA>& rewards) {
  const VN_REWARD_DATA* applied = nullptr;
  for (const VN_REWARD_DATA& reward : rewards) {
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::Favor)) applied = &reward;
    if (reward.TYPE == static_cast<int>(kREWARD_TYPE::AllFavor)) return &reward;
  }
  return applied;
}

// A row of the choice table: one option of a choice group.
struct VN_SELECT_DATA {
  int GROUP_CODE = 0;
  int SELECT_INDEX = 0;  // unique; kept in the progress as a taken choice
  int BUTTON_INDEX = 0;  // the line holding the caption and the branch mark
  int AD = 0;            // non-zero: unlocked by watching an advertisement
  int OR = 0;
  std::vector<If> IF;
  VN_SELECT_PAY_DATA PAY;
  std::vector<VN_REWARD_DATA> REWARD;
};
BOOST_DESCRIBE_STRUCT(VN_SELECT_DATA, (), (GROUP_CODE, SELECT_INDEX, BUTTON_INDEX, AD, OR, IF, PAY, REWARD))
