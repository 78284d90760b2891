#pragma once
// A fresh frame with a fresh data manager whose tables come from the built-in resources.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "data/DataManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/ResourceManager.h"
#include "unit/framework/FrameFixture.h"

namespace datatest {

class DataFixture : public frametest::FrameFixture {
 protected:
  DataFixture() { Farlane::ResourceManager::Instance().Initialization("", Farlane::ResourceManager::kBUNDLE_TYPE::None); }

  DataManager& data() { return DataManager::Instance(); }

  void PutTable(std::string_view name, std::string_view rows) { PutResource("Scripts/" + std::string(name) + ".json", rows); }

  void SignIn(std::string_view document) { ASSERT_TRUE(data().SetUserData(document, kLOGIN_TYPE::Guest)); }
  void Update(std::string_view answer) { ASSERT_TRUE(data().UpdateUserData(answer)); }

  // The document as the record writer writes it, for comparing fields with expected JSON.
  boost::json::object Document() const {
    const UserData* user = DataManager::Instance().GetUserData();
    return user ? host::json::Write(*user).as_object() : boost::json::object{};
  }

  static std::string Language() { return Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString(); }
};

}  // namespace datatest
