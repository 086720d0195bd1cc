#pragma once
// Where the programs of a farm's launch map are (the Pellion controller's PortZRPSetDefaults.exe
// maps to tools/portzrp-setdefaults/portzrp-setdefaults): a relative executable of the map is
// taken from this folder. In the build it is the build folder; once installed, the tool's own
// folder under libexec, which holds the programs in the build's layout, so one farm
// description serves both.

#include <filesystem>

namespace ombrel::farmsim {

// The folder for the program running from executable: the installed programs' folder when it
// is there beside the installed executable, else buildFolder.
std::filesystem::path launchProgramsFolder(const std::filesystem::path& executable,
                                           const std::filesystem::path& buildFolder);

}  // namespace ombrel::farmsim
