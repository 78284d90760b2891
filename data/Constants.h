#pragma once
// Fixed names of the game: layer template paths (taken as they stand, including their
// spelling: the resource lookup ignores case).
#include <string_view>

struct Constants {
  static constexpr std::string_view kPREFAB_UI_TITLE = "Prefabs/UI/Title/UITItle";
  static constexpr std::string_view kPREFAB_UI_ASSET_DIRECTION = "Prefabs/UI/Common/UIAssetDirection";
  static constexpr std::string_view kPREFAB_UI_FAVOR_DIRECTION = "Prefabs/UI/Common/UIFavorDirection";
  static constexpr std::string_view kPREFAB_UI_TOAST = "Prefabs/UI/Common/UIToast";
  static constexpr std::string_view kPREFAB_UI_POPUP = "Prefabs/UI/Popup/UIPopUp";
  static constexpr std::string_view kPREFAB_UI_CHAR_POPUP = "Prefabs/UI/Popup/UICharPopUp";
  static constexpr std::string_view kPREFAB_UI_COMMON_TOUCH_EFFECT = "prefabs/UI/Common/TouchEffect";

  static constexpr std::string_view kLOCAL_TEXT_PATH = "Scripts/STRING_LOCAL";
  static constexpr std::string_view kPACKAGE_ID = "com.mossgrove.glimmerhaven";
};
