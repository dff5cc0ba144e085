#pragma once

// The operating system's services for the launcher's windows, gathered in one struct so that
// tests can hand the windows fakes instead. Portable: the platform layer makes the real ones.

#include <functional>
#include <string>

#include "interfaces/system.h"

namespace platform {

struct Services {
    Joystick& joystick;
    ProgramStarter& starter;
    Screen& screen;
    MessageBoxes& boxes;
    // The full path of the running executable, in UTF-8.
    std::function<std::string()> executable_path;
    // The system's ANSI code page, for the settings files.
    const launcher::CodePage& code_page;
};

}  // namespace platform
