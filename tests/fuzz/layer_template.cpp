// A layer template as the template loader reads it: parsed, then instantiated into a world and
// taken down again.
#include <boost/json.hpp>

#include <cstdint>
#include <string>

#include "host/SceneObject.h"
#include "host/World.h"
#include "ui/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static host::World world;
  boost::system::error_code error;
  const boost::json::value node = boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (error) return 0;
  std::string why;
  if (host::SceneObject* root = ui::Templates::Instantiate(node, "Prefabs/fuzz", nullptr, &why)) root->DestroyImmediate();
  return 0;
}
