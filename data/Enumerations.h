#pragma once
// Enumerations shared across the game. Several are written as text by their member's name:
// scene tags, bundle names, the item-log reason, the sign-in type.
#include <boost/describe.hpp>

// The enumerations are tables: each keeps its members on the lines they are written on.
// clang-format off

enum class kTAG { UIRoot = 0, MainCamera = 1, AudioSourceForBGM = 2, AudioSourceForEffect = 3, TouchWidget = 4, UI = 5, Initialization = 6 };
BOOST_DESCRIBE_ENUM(kTAG, UIRoot, MainCamera, AudioSourceForBGM, AudioSourceForEffect, TouchWidget, UI, Initialization)

// Why an item count changed; the name goes into the item log ("USED").
enum class kLOG_ITEM_USED {
  SHOP = 0, ADVERTISE = 1, ROULETTE_REWARD = 2, EXPLORE_PLACE_CHANGE = 3, EXPLORE_SUCCESS_BUTTON = 4,
  EXPLORE_SUCCESS = 5, ENDING = 6, SELECT = 7, MAIL = 8, INAPP = 9, ATTENDANCE = 10, CLICKER = 11,
  FREE_CHARGE = 12, SNS_SUBSCRIBE = 13, HINT = 14, GIFT = 15, SPECIAL_EPISODE = 16, MEMORY_EPISODE = 17,
  QUEST = 18, SNS_SHARE = 19, CLOTHES_OVERLAP = 20, CLOTHES_PURCHASE = 21, MAIN_EPISODE_REWARD = 22,
  PUZZLE_EXCHANGE = 23, PUZZLE_COMPLETE = 24
};
BOOST_DESCRIBE_ENUM(kLOG_ITEM_USED, SHOP, ADVERTISE, ROULETTE_REWARD, EXPLORE_PLACE_CHANGE, EXPLORE_SUCCESS_BUTTON,
                    EXPLORE_SUCCESS, ENDING, SELECT, MAIL, INAPP, ATTENDANCE, CLICKER, FREE_CHARGE, SNS_SUBSCRIBE, HINT,
                    GIFT, SPECIAL_EPISODE, MEMORY_EPISODE, QUEST, SNS_SHARE, CLOTHES_OVERLAP, CLOTHES_PURCHASE,
                    MAIN_EPISODE_REWARD, PUZZLE_EXCHANGE, PUZZLE_COMPLETE)

enum class kITEM_TYPE { None = 0, Goods = 1, Gift = 2, Clothes = 3, SelectItem = 4, ObjectItem = 5, RandomPuzzle = 6, Puzzle = 7 };
BOOST_DESCRIBE_ENUM(kITEM_TYPE, None, Goods, Gift, Clothes, SelectItem, ObjectItem, RandomPuzzle, Puzzle)

enum class kTAB { None = 0, Package = 1, Item = 2, Ruby = 3, Time = 4, Level = 5, Daily = 6, Normal = 7, Event = 8 };
BOOST_DESCRIBE_ENUM(kTAB, None, Package, Item, Ruby, Time, Level, Daily, Normal, Event)

enum class kLOGIN_TYPE { None = 0, Guest = 1, Google = 2, Facebook = 3, Twitter = 4, GameCenter = 5, Apple = 6 };
BOOST_DESCRIBE_ENUM(kLOGIN_TYPE, None, Guest, Google, Facebook, Twitter, GameCenter, Apple)

// The member's name is the bundle's name.
enum class kBUNDLE { Atlas = 0, Object = 1, Scripts = 2, Character = 3, Textures = 4, Illust = 5, CutScene = 6, Sound = 7, BG = 8, ScreenEffect = 9, CharacterFace = 10, ShareIllust = 11 };
BOOST_DESCRIBE_ENUM(kBUNDLE, Atlas, Object, Scripts, Character, Textures, Illust, CutScene, Sound, BG, ScreenEffect, CharacterFace, ShareIllust)

enum class kCHARACTER_POS { Center = 0, Left = 1, Right = 2, TalkBox = 3 };
BOOST_DESCRIBE_ENUM(kCHARACTER_POS, Center, Left, Right, TalkBox)

enum class kACHIEVE {
  NormalEndingClear = 0, ProyEndingClear = 1, GonEndingClear = 2, AaronEndingClear = 3, JangEndingClear = 4,
  EndingClear1 = 5, EndingClear5 = 6, EndingClear10 = 7, EndingClear25 = 8, EndingClear50 = 9,
  FirstPuchaseClothes = 10, FashionLeader = 11, Explore1 = 12, Explore5 = 13, Explore10 = 14, Explore50 = 15,
  FirstIllust = 16, AllIllust = 17, Gift1 = 18, Gift10 = 19, Gift30 = 20, Gift100 = 21, Hint1 = 22, Hint10 = 23,
  Hint100 = 24, PurchaseSelect1 = 25, PurchaseSelect3 = 26, PurchaseSelect10 = 27
};
BOOST_DESCRIBE_ENUM(kACHIEVE, NormalEndingClear, ProyEndingClear, GonEndingClear, AaronEndingClear, JangEndingClear,
                    EndingClear1, EndingClear5, EndingClear10, EndingClear25, EndingClear50, FirstPuchaseClothes,
                    FashionLeader, Explore1, Explore5, Explore10, Explore50, FirstIllust, AllIllust, Gift1, Gift10,
                    Gift30, Gift100, Hint1, Hint10, Hint100, PurchaseSelect1, PurchaseSelect3, PurchaseSelect10)

enum class kLOCAL_PUSH { Explore = 0, Day3 = 1 };
BOOST_DESCRIBE_ENUM(kLOCAL_PUSH, Explore, Day3)

// The parts of the game a tutorial walks the player through the first time; the user data's
// TUTORIAL_DATA lists the finished ones by these numbers.
enum class kTUTORIAL { Lobby = 1, Explore = 2, Special = 3, Critical = 4, Hotel = 5, Roulette = 6 };
BOOST_DESCRIBE_ENUM(kTUTORIAL, Lobby, Explore, Special, Critical, Hotel, Roulette)

// TYPE of a reward entry: Favor carries the character code in ITEM_CODE.
enum class kREWARD_TYPE { Item = 1, Favor = 3, AllFavor = 6 };
BOOST_DESCRIBE_ENUM(kREWARD_TYPE, Item, Favor, AllFavor)

// InApp mails never expire; Expire mails go once outside their STDT–EDDT window.
enum class kMAIL_TYPE { InApp = 1, Expire = 2 };
BOOST_DESCRIBE_ENUM(kMAIL_TYPE, InApp, Expire)

// The story's characters; the player is Constants::kPLAYER.
enum class kCHARACTER { Proy = 2, Gon = 3, Jang = 4, Aaron = 5 };
BOOST_DESCRIBE_ENUM(kCHARACTER, Proy, Gon, Jang, Aaron)

enum class kIF_TYPE { None = 0, Item = 1, Clothes = 2, Favor = 3, Character = 4, Ending = 5 };
BOOST_DESCRIBE_ENUM(kIF_TYPE, None, Item, Clothes, Favor, Character, Ending)

// Item codes with a fixed meaning. Holding ADVERTISE waives advertisements.
enum class kITEM { NONE = 0, HINT = 302, TICKET = 303, RUBY = 304, GOLD = 305, CARD = 341, ADVERTISE = 342 };
BOOST_DESCRIBE_ENUM(kITEM, NONE, HINT, TICKET, RUBY, GOLD, CARD, ADVERTISE)

// The 24 puzzle pieces: PuzzleN is item code 400 + N.
enum class kPUZLLE {
  Puzzle1 = 401, Puzzle2 = 402, Puzzle3 = 403, Puzzle4 = 404, Puzzle5 = 405, Puzzle6 = 406, Puzzle7 = 407,
  Puzzle8 = 408, Puzzle9 = 409, Puzzle10 = 410, Puzzle11 = 411, Puzzle12 = 412, Puzzle13 = 413, Puzzle14 = 414,
  Puzzle15 = 415, Puzzle16 = 416, Puzzle17 = 417, Puzzle18 = 418, Puzzle19 = 419, Puzzle20 = 420, Puzzle21 = 421,
  Puzzle22 = 422, Puzzle23 = 423, Puzzle24 = 424
};
BOOST_DESCRIBE_ENUM(kPUZLLE, Puzzle1, Puzzle2, Puzzle3, Puzzle4, Puzzle5, Puzzle6, Puzzle7, Puzzle8, Puzzle9, Puzzle10,
                    Puzzle11, Puzzle12, Puzzle13, Puzzle14, Puzzle15, Puzzle16, Puzzle17, Puzzle18, Puzzle19, Puzzle20,
                    Puzzle21, Puzzle22, Puzzle23, Puzzle24)

enum class kACTION { title = 0, new_user = 1, login = 2, lobby = 3 };
BOOST_DESCRIBE_ENUM(kACTION, title, new_user, login, lobby)

// An illustration whose image index equals the type number is of that type.
enum class kILLUST { Vip = 1, Deviance = 2, Ending = 3, Memory = 4 };
BOOST_DESCRIBE_ENUM(kILLUST, Vip, Deviance, Ending, Memory)

enum class kEPISODE { PROLOG = 0, MAIN = 1, SPECIAL = 2, CRITICAL = 3, MEMORY = 4, ENDING = 5, GIFT = 6 };
BOOST_DESCRIBE_ENUM(kEPISODE, PROLOG, MAIN, SPECIAL, CRITICAL, MEMORY, ENDING, GIFT)

enum class kSOUND { Title = 0, CARDFLIP = 1, CARDSHUFFLE = 2 };
BOOST_DESCRIBE_ENUM(kSOUND, Title, CARDFLIP, CARDSHUFFLE)

enum class kSNS { Twitter = 0, Instagram = 1, Facebook = 2 };
BOOST_DESCRIBE_ENUM(kSNS, Twitter, Instagram, Facebook)
// clang-format on
