#pragma once
// The device's own configuration, stored as JSON under the settings key "ConfigData".
#include <boost/describe.hpp>

#include "data/Enumerations.h"

struct ConfigData {
  kLOGIN_TYPE LOGIN_TYPE = kLOGIN_TYPE::None;
  int BUNDLE_VERSION = 0;
  bool IS_CLEAR_PROLOGUE = false;
  float BGM_VOLUMN = 1.0f;
  float EFFECT_VOLUMN = 1.0f;
  bool PUSH = true;
  bool VIBRATION = true;
  bool CLICKER = true;
  bool IS_FIRST_CONNECT = true;
  bool IS_CHECK_POLICY = false;
  bool IS_PERSONAL_AD = false;
  bool IS_DO_NOT_SELL = false;
  int AGE = 0;
};
BOOST_DESCRIBE_STRUCT(ConfigData, (),
                      (LOGIN_TYPE, BUNDLE_VERSION, IS_CLEAR_PROLOGUE, BGM_VOLUMN, EFFECT_VOLUMN, PUSH, VIBRATION, CLICKER,
                       IS_FIRST_CONNECT, IS_CHECK_POLICY, IS_PERSONAL_AD, IS_DO_NOT_SELL, AGE))
