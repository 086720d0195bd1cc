#include "ProgramsFolder.h"

namespace ombrel::farmsim {

std::filesystem::path launchProgramsFolder(const std::filesystem::path& executable,
                                           const std::filesystem::path& buildFolder) {
    // The path from the install's bin/ to the programs' folder, set by the build from its
    // install directories; relative, so a package installed under any prefix finds its own.
    const std::filesystem::path installed =
        (executable.parent_path() / OMBREL_PROGRAMS_FROM_BINDIR).lexically_normal();
    std::error_code error;
    return std::filesystem::is_directory(installed, error) ? installed : buildFolder;
}

}  // namespace ombrel::farmsim
