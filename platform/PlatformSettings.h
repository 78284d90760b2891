#pragma once
// The identifiers and stand-in behaviour of the platform services (app ids, ad unit ids, SDK
// keys, the attribution token, achievement ids, page addresses, which outcome a stand-in gives)
// live in one settings file, never in the code. The built-in copy is the resource
// "PlatformSettings"; a file "platform_settings.json" in the persistent folder replaces whole
// sections of it, so a tester or a test can change one service without repeating the others.
//
// Each service reads its own top-level section into its own record:
//   AdsSettings ads = PlatformSettings::Section<AdsSettings>("ads");
#include <string>
#include <string_view>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "host/Log.h"
#include "host/json/Json.h"

class PlatformSettings {
 public:
  PlatformSettings() = delete;

  // The section as it stands after the override; an empty object when neither file has it.
  static boost::json::object Raw(std::string_view section);

  // The section read into a record; fields the files lack keep the record's defaults, and a
  // field of the wrong shape is logged with its place and left at its default.
  template <class T>
  static T Section(std::string_view section) {
    T record{};
    host::json::Errors errors;
    if (!host::json::Read(boost::json::value(Raw(section)), record, &errors))
      host::log::Warn("platform settings, section \"{}\": {}", section, errors.ToString());
    return record;
  }

  // Tests: replaces the override file's sections in memory (nothing is written), or clears them.
  static void OverrideForTests(boost::json::object sections);
  static void ClearOverrideForTests();
};
