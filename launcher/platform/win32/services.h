#pragma once

// The real services of this system.

#include <string>

#include "interfaces/services.h"

namespace platform {

// The real services of this system; they live for the whole run.
Services system_services();

// The full path of the running executable, in UTF-8; long and non-ASCII paths work.
std::string running_executable_path();

}  // namespace platform
