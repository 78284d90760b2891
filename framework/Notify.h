#pragma once
// A notification as it travels to a layer: the member's name and number of the sender's enum.
// The receiving layer converts it to its own nested kNOTIFY by the member's name.
#include <optional>
#include <string_view>

#include "framework/TypeName.h"
#include "host/Log.h"
#include "host/json/Json.h"

namespace Farlane {

struct NotifyValue {
  std::string_view name;
  long long number = 0;

  template <class E>
  static NotifyValue Of(E e) {
    return {host::json::EnumName(e), static_cast<long long>(e)};
  }
  // The receiver's member of the same name; a name the receiver lacks is the sender's error.
  template <class E>
  std::optional<E> As() const {
    std::optional<E> e = host::json::EnumFromName<E>(name);
    if (!e) host::log::Error("notify: '{}' ({}) is not a member of {}", name, number, TypeName<E>());
    return e;
  }
};

}  // namespace Farlane
