#pragma once
// Fixed numbers and names of the game. The kIVALUE_ and kVALUE_ fields are row indexes of the
// VALUE table (read them with DataManager::GetValueData), not the values themselves. Layer
// template paths are taken as they stand, including their spelling: the resource lookup
// ignores case.
#include <string_view>

struct Constants {
  // DataManager compares this with two numbers from the server. Equal to REVIEW_VERSION, the build
  // counts as the review version; below ESSENTIAL_VERSION, it counts as old unless it is the
  // review version. With 83 here, an essential version of 84 makes the build old and one of 83
  // does not.
  static constexpr int kVERSION_CODE = 83;
  static constexpr int kPLAYER = 1;
  static constexpr int kERROR_NONE = 0;
  static constexpr int kERROR_DUPLICATE_ACCES = 1000;

  // GetValueData gives 0 for a row it cannot find, so a wrong index here shows up as a zero count,
  // time or reward and not as an error. A new constant needs its row in the VALUE table.
  static constexpr int kIVALUE_MAIL_EXPIRE_DAY = 1201;
  static constexpr int kIVALUE_EXPLORE_REMAIN_TIME = 4101;
  static constexpr int kIVALUE_EXPLORE_AD_REMAIN_TIME = 4102;
  static constexpr int kIVALUE_EXPLORE_AD_REDUCE_TIME = 4103;
  static constexpr int kIVALUE_EXPLORE_RUBY_TEXT_CHANGE = 4106;
  static constexpr int kIVALUE_EXPLORE_RUBY_CLEAR_COUNT = 4107;
  static constexpr int kIVALUE_EXPLORE_RUBY_REDUCE_TIME = 4108;
  static constexpr int kIVALUE_ROULETTE_CONSUM_COUNT = 4201;
  static constexpr int kIVALUE_ROULETTE_ADVERTISE_MAX_COUNT = 4202;
  static constexpr int kIVALUE_ROULETTE_ADVERTISE_WAIT_TIME = 4203;
  static constexpr int kIVALUE_ROULETTE_ADVERTISE_REWARD_QTY = 4204;
  // The row numbers of this group run downwards. The lookup goes by the INDEX column, so the order
  // of the declarations has no effect.
  static constexpr int kIVALUE_SHOP_DAILY_AD_COUNT = 4005;
  static constexpr int kIVALUE_SHOP_AD_DELAY = 4004;
  static constexpr int kIVALUE_SHOP_AD_GOLD_REWARD = 4003;
  // GetFavorRatioData does not use this row: it divides by the MAX column of the FAVOR table, so
  // changing the one leaves the other as it was.
  static constexpr int kIVALUE_FAVOR_MAX = 5501;
  static constexpr int kIVALUE_FAVOR_MIDDLE = 5502;
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL1 = 7000;
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL2 = 7001;
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL3 = 7002;
  // GetMainEpisodeReward goes round these five rows in order, with ruby for the first, third and
  // fifth and gold for the second and fourth. The rows give only the amounts; which item is paid
  // is fixed in that method. A sixth step would need a new pair there and a larger divisor.
  static constexpr int kIVALUE_EPISODE_REWARD_1 = 7011;
  static constexpr int kIVALUE_EPISODE_REWARD_2 = 7012;
  static constexpr int kIVALUE_EPISODE_REWARD_3 = 7013;
  static constexpr int kIVALUE_EPISODE_REWARD_4 = 7014;
  static constexpr int kIVALUE_EPISODE_REWARD_5 = 7015;
  // Also a row index, despite the shorter prefix. GetPuzzleDuplicateCount multiplies the value of
  // this row by the number of rewards already taken, to find how many spare pieces have been used
  // up.
  static constexpr int kVALUE_PUZZLE_EXCHANGE_COUNT = 8000;
  static constexpr int kVALUE_PUZZLE_EXCHANGE_RUBY_COUNT = 8001;

  static constexpr int kLOCAL_TEXT_CONFIRM = 70000;
  static constexpr int kLOCAL_TEXT_CANCEL = 70001;
  static constexpr int kBUNDLE_TEXT_CONFIRM = 10000;
  static constexpr int kBUNDLE_TEXT_CANCEL = 10001;
  // Five digits are the fewest that DataManager::IsObtainIllust(int) can take apart. It would read
  // 11111 as character code 1, from the third digit, and image "11", from the last two.
  static constexpr int kPUZZLE_ILLUST_INDEX = 11111;

  // Default addresses of the legal pages, as UtilManager falls back to them; the settings
  // "links.privacy", "links.ccpa" and "links.ccpa.korean" override them where the game is published.
  static constexpr std::string_view kPRIVACY_URL_KR = "https://mossgrove.example/ko/privacy";
  static constexpr std::string_view kPRIVACY_URL_EN = "https://mossgrove.example/privacy";
  static constexpr std::string_view kCCPA_URL_KR = "https://mossgrove.example/ko/privacy-choices";
  static constexpr std::string_view kCCPA_URL_EN = "https://mossgrove.example/privacy-choices";

  // Written without a file extension, as are the template paths below; keep to that form when
  // adding one.
  static constexpr std::string_view kLOCAL_TEXT_PATH = "Scripts/STRING_LOCAL";
  // An application id in reverse-domain form. App stores treat a different id as a different app,
  // so it is not a label to change freely.
  static constexpr std::string_view kPACKAGE_ID = "com.mossgrove.glimmerhaven";

  static constexpr std::string_view kPREFAB_UI_LOGO = "Prefabs/UI/Logo/UILogo";
  // Ignoring case is a property of the resource lookup, not of string_view: == tells UITItle from
  // UITitle. Compare against the constant and not against a retyped path.
  static constexpr std::string_view kPREFAB_UI_TITLE = "Prefabs/UI/Title/UITItle";
  static constexpr std::string_view kPREFAB_UI_LOBBY = "Prefabs/UI/Lobby/UILobby";
  static constexpr std::string_view kPREFAB_UI_BOTTOM = "Prefabs/UI/Lobby/UIBottom";
  static constexpr std::string_view kPREFAB_UI_DROPDOWN = "Prefabs/UI/Lobby/UIDropdown";
  static constexpr std::string_view kPREFAB_UI_LOBBY_DIRECTION = "Prefabs/UI/Lobby/UILobbyDirection";
  static constexpr std::string_view kPREFAB_UI_GAME_PROGRESS = "Prefabs/UI/Lobby/UIGameProgressBar";
  static constexpr std::string_view kPREFAB_UI_FREE_CHARGE = "Prefabs/UI/Lobby/UIFreeCharge";
  static constexpr std::string_view kPREFAB_UI_CLOTHES = "Prefabs/UI/Closet/UIClothes";
  static constexpr std::string_view kPREFAB_UI_CLOSET = "Prefabs/UI/Closet/UICloset";
  static constexpr std::string_view kPREFAB_UI_CLICKER = "Prefabs/UI/Clicker/UIClicker";
  static constexpr std::string_view kPREFAB_UI_CLICKER_OBJECT = "Prefabs/UI/Clicker/UIClickerObject";
  static constexpr std::string_view kPREFAB_UI_GAMBLE = "Prefabs/UI/Gamble/UIGamble";
  static constexpr std::string_view kPREFAB_UI_GAMBLE_ROULETTE = "Prefabs/UI/Gamble/UIRoulette";
  static constexpr std::string_view kPREFAB_UI_GAMBLE_ROULETTE_COMPENSATION = "Prefabs/UI/Gamble/UIRouletteCompensation";
  static constexpr std::string_view kPREFAB_UI_GAMBLE_ROULETTE_CARD = "Prefabs/UI/Gamble/UICard";
  // The explore templates lie one folder deeper than the other Gamble ones, so the folder cannot
  // be worked out from the constant's prefix.
  static constexpr std::string_view kPREFAB_UI_GAMBLE_EXPLORE = "Prefabs/UI/Gamble/Explore/UIExplore";
  static constexpr std::string_view kPREFAB_UI_GAMBLE_EXPLORE_POPUP = "Prefabs/UI/Gamble/Explore/UIExplorePopup";
  static constexpr std::string_view kPREFAB_UI_GAMBLE_EXPLORE_ITEM_LIST = "Prefabs/UI/Gamble/Explore/UIExploreItemList";
  static constexpr std::string_view kPREFAB_UI_EPISODE_TOPBAR = "Prefabs/UI/Episode/UIEpisodeTopbar";
  static constexpr std::string_view kPREFAB_UI_EPISODE_LOGO = "Prefabs/UI/Episode/UIEpisodeLogo";
  static constexpr std::string_view kPREFAB_UI_EPISODE_TALKBOX = "Prefabs/UI/Episode/UITalkBox";
  static constexpr std::string_view kPREFAB_UI_EPISODE_BACKGROUND = "Prefabs/UI/Episode/UIBackground";
  // This whole path is also the beginning of the next one, and the same holds for UIEpisodeLog and
  // UIEpisodeLogText. Match complete paths, since a test on the beginning would take one template
  // for the other.
  static constexpr std::string_view kPREFAB_UI_EPISODE_SELECT = "Prefabs/UI/Episode/Select/UISelect";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SELECT_TEXT = "Prefabs/UI/Episode/Select/UISelectText";
  static constexpr std::string_view kPREFAB_UI_EPISODE_LOG = "Prefabs/UI/Episode/Log/UIEpisodeLog";
  static constexpr std::string_view kPREFAB_UI_EPISODE_LOG_TEXT = "Prefabs/UI/Episode/Log/UIEpisodeLogText";
  static constexpr std::string_view kPREFAB_UI_EPISODE_INPUTNAME = "Prefabs/UI/Episode/UIInputPlayerName";
  static constexpr std::string_view kPREFAB_UI_EPISODE_ENDING = "Prefabs/UI/Episode/Ending/UIEnding";
  static constexpr std::string_view kPREFAB_UI_EPISODE_ENDING_EFFECT = "Prefabs/UI/Episode/Ending/UIEpisodeEndingEffect";
  static constexpr std::string_view kPREFAB_UI_EPISODE_CHARACTER = "Prefabs/UI/Episode/UICharacter";
  static constexpr std::string_view kPREFAB_UI_EPISODE_CHARACTER_TEXTURE = "Prefabs/UI/Episode/UICharTexture";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SCREEN_EFFECT = "Prefabs/UI/Episode/UIScreenEffect";
  static constexpr std::string_view kPREFAB_UI_EPISODE_EMOTICON = "Prefabs/UI/Episode/UIEmoticon";
  static constexpr std::string_view kPREFAB_UI_CUT_SCENE = "Prefabs/UI/CutScene/UICutScene";
  static constexpr std::string_view kPREFAB_UI_TOPBAR = "Prefabs/UI/Common/UITopbar";
  static constexpr std::string_view kPREFAB_UI_FADE = "Prefabs/UI/Common/UIFade";
  static constexpr std::string_view kPREFAB_UI_ASSET_DIRECTION = "Prefabs/UI/Common/UIAssetDirection";
  static constexpr std::string_view kPREFAB_UI_TOAST = "Prefabs/UI/Common/UIToast";
  static constexpr std::string_view kPREFAB_UI_FAVOR_DIRECTION = "Prefabs/UI/Common/UIFavorDirection";
  // This path and the next begin with a small letter. A map or a sort that works on the exact text
  // would put them apart from the other Common templates.
  static constexpr std::string_view kPREFAB_UI_COMMON_SHARING = "prefabs/UI/Common/UISharing";
  static constexpr std::string_view kPREFAB_UI_COMMON_TOUCH_EFFECT = "prefabs/UI/Common/TouchEffect";
  static constexpr std::string_view kPREFAB_UI_LOADING = "Prefabs/UI/Loading/UILoading";
  static constexpr std::string_view kPREFAB_UI_SHOP = "Prefabs/UI/Shop/UIShop";
  static constexpr std::string_view kPREFAB_UI_SHOP_SLOT = "Prefabs/UI/Shop/UIShopSlot";
  static constexpr std::string_view kPREFAB_UI_EVENT_SLOT = "Prefabs/UI/Shop/UIEventSlot";
  static constexpr std::string_view kPREFAB_UI_ITEM_SLOT = "Prefabs/UI/Item/UIItemSlot";
  static constexpr std::string_view kPREFAB_UI_MAIL = "Prefabs/UI/Mail/UIMail";
  static constexpr std::string_view kPREFAB_UI_MAIL_POPUP = "Prefabs/UI/Mail/UIMailPopup";
  static constexpr std::string_view kPREFAB_UI_MAIL_SLOT = "Prefabs/UI/Mail/UIMailSlot";
  static constexpr std::string_view kPREFAB_UI_CONFIG = "Prefabs/UI/Config/UIConfig";
  // Unlike the paths, C++ names do depend on case and spelling, so uses have to write kPREfAB here
  // and kPPREFAB for the next constant exactly as declared.
  static constexpr std::string_view kPREfAB_UI_CONFIG_ACCOUNT_CONNECTION = "Prefabs/UI/Config/UIAccountConnection";
  static constexpr std::string_view kPPREFAB_UI_LANGUAGE_POPUP = "Prefabs/UI/Config/UILanguagePopUp";
  static constexpr std::string_view kPREFAB_UI_HOTEL = "Prefabs/UI/Hotel/UIHotel";
  static constexpr std::string_view kPREFAB_UI_CHARACTER_SLOT = "Prefabs/UI/Hotel/UICharacterSlot";
  static constexpr std::string_view kPREFAB_UI_CHARACTER_POPUP = "Prefabs/UI/Hotel/UICharacterPopup";
  static constexpr std::string_view kPREFAB_UI_CHARACTER_COMMENT = "Prefabs/UI/Hotel/UICharacterComment";
  static constexpr std::string_view kPREFAB_UI_PROFILE_POPUP = "Prefabs/UI/Hotel/UIProfilePopup";
  static constexpr std::string_view kPREFAB_UI_PROFILE_MIDDLE = "Prefabs/UI/Hotel/UIProfileMiddle";
  static constexpr std::string_view kPREFAB_UI_ILLUST_SLOT = "Prefabs/UI/Hotel/UIIllustSlot";
  static constexpr std::string_view kPREFAB_UI_PROFILE_BOTTOM = "Prefabs/UI/Hotel/UIProfileBottom";
  static constexpr std::string_view kPREFAB_UI_PROFILE_SLOT = "Prefabs/UI/Hotel/UIProfileSlot";
  static constexpr std::string_view kPREFAB_UI_ILLUST_POPUP = "Prefabs/UI/Hotel/UIIllustPopup";
  static constexpr std::string_view kPREFAB_UI_GIFT_SLOT = "Prefabs/UI/Hotel/UIGiftSlot";
  static constexpr std::string_view kPREFAB_UI_PUZZLE_SLOT = "Prefabs/UI/Hotel/UIPuzzleSlot";
  static constexpr std::string_view kPREFAB_UI_POPUP = "Prefabs/UI/Popup/UIPopUp";
  static constexpr std::string_view kPREFAB_UI_REVIEW_POPUP = "Prefabs/UI/Popup/UIReviewPopUp";
  static constexpr std::string_view kPREFAB_UI_LOGIN_POPUP = "Prefabs/UI/Popup/UILoginPopUp";
  // Not the same template as kPREFAB_UI_CHARACTER_POPUP, which lies in the Hotel folder.
  static constexpr std::string_view kPREFAB_UI_CHAR_POPUP = "Prefabs/UI/Popup/UICharPopUp";
  static constexpr std::string_view kPREFAB_UI_ITEM_POPUP = "Prefabs/UI/Popup/UIItemPopUp";
  static constexpr std::string_view kPREFAB_UI_SELECT_ITEM_POPUP = "Prefabs/UI/Popup/UISelectItemPopUp";
  // PopUp here and Popup in the lines above name the same folder only because the lookup ignores
  // case.
  static constexpr std::string_view kPREFAB_UI_TOS_POPUP = "Prefabs/UI/PopUp/UITosPopup";
  static constexpr std::string_view kPREFAB_UI_SHOP_PROB_POPUP = "Prefabs/UI/PopUp/UIShopProbPopUp";
  static constexpr std::string_view kPREFAB_UI_PRIVACY_POPUP = "Prefabs/UI/PopUp/UIPrivacyPopUp";
  static constexpr std::string_view kPREFAB_UI_SPECIAL_MODE = "Prefabs/UI/SpecialMode/UISpecialMode";
  static constexpr std::string_view kPREFAB_UI_TUTORIAL = "Prefabs/UI/Tutorial/UITutorial";
  static constexpr std::string_view kPREFAB_UI_NOTICE = "Prefabs/UI/Notice/UINotice";
  static constexpr std::string_view kPREFAB_UI_NOTICE_SLOT = "Prefabs/UI/Notice/UINoticeSlot";
  static constexpr std::string_view kPREFAB_UI_ATTENDANCE = "Prefabs/UI/Attendance/UIAttendance";
  static constexpr std::string_view kPREFAB_UI_ATTENDANCE_SLOT = "Prefabs/UI/Attendance/UIAttendanceSlot";
  // COMMON in these two names does not stand for the Common folder, as it does in
  // kPREFAB_UI_COMMON_SHARING. The path alone decides what is loaded.
  static constexpr std::string_view kPREFAB_UI_COMMON_AGE_POPUP = "Prefabs/UI/Age/UIAgePopUp";
  static constexpr std::string_view kPREFAB_UI_COMMON_AGE_SLOT = "Prefabs/UI/Age/UIAgeSlot";
};
