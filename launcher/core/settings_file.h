#pragma once

// The one shape of a settings dialog's file logic. The dialog opens it at every showing with
// the application directory and the arguments it was opened for, and confirms it on OK:
//
//   File::Arguments  what the dialog is opened for (NoArguments for a dialog of one file)
//   File::Sink       receives what the opening read, for the dialog's controls
//   File::Values     what OK writes, as the dialog's controls hold it
//   open(folder, arguments, sink)      returns what the dialog tells the player, if anything
//   confirm(folder, arguments, values, starter)
//                                      writes the file; may then start a program of the folder
//
// Errors of either step propagate to the dialog's handler, and so to the error convention.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "interfaces/system.h"

namespace launcher {

// Where a file logic finds its file, and how the file is encoded there.
struct SettingsFolder {
    // The application directory, with its trailing separator.
    const std::string& directory;
    // The system's ANSI code page, in which the settings files are read and written.
    const CodePage& ansi;
};

// The arguments of a dialog that edits one fixed file.
struct NoArguments {};

// A message of the launcher's own that an opening asks the dialog to show; none for most.
using OpeningReport = std::optional<std::string_view>;

template <class File>
concept SettingsFileLogic = std::default_initializable<File> &&
    std::copyable<typename File::Arguments> &&
    std::default_initializable<typename File::Arguments> &&
    requires(File& file, const SettingsFolder& folder, const typename File::Arguments& arguments,
             const typename File::Sink& sink, const typename File::Values& values,
             platform::ProgramStarter& starter) {
    { file.open(folder, arguments, sink) } -> std::same_as<OpeningReport>;
    file.confirm(folder, arguments, values, starter);
};

}  // namespace launcher
