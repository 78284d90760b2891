#pragma once
#include "support/TempFolder.h"
// A fresh folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/Files.h"

namespace toolstest {

using TempDir = testsupport::TempFolder;

}  // namespace toolstest
