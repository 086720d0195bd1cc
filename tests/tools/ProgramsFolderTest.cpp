// Where a farm's launch map finds its programs: the build folder in the build, the programs'
// folder under libexec once installed, whatever the prefix.

#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramsFolder.h"
#include "support/TempFarm.h"

namespace ombrel::farmsim {
namespace {

namespace fs = std::filesystem;

TEST(ProgramsFolder, InstalledProgramsFindTheirFolderUnderLibexecAndBuiltOnesTheBuildFolder) {
    test::TempDir temp;
    const fs::path prefix = temp.path() / "opt" / "ombrel";
    const fs::path build = temp.path() / "build";
    fs::create_directories(prefix / "bin");
    fs::create_directories(build / "tools" / "farmsim");

    // Before the programs' folder is installed, an executable in bin/ counts as built.
    EXPECT_EQ(launchProgramsFolder(prefix / "bin" / "farmsim", build), build);

    const fs::path programs = (prefix / "bin" / OMBREL_PROGRAMS_FROM_BINDIR).lexically_normal();
    ASSERT_EQ(programs, prefix / "libexec" / "ombrel-printing-tool") << "GNU's install layout";
    fs::create_directories(programs);
    EXPECT_EQ(launchProgramsFolder(prefix / "bin" / "farmsim", build), programs);
    EXPECT_EQ(launchProgramsFolder(prefix / "bin" / "ombrel-printing-tool", build), programs);
    EXPECT_EQ(launchProgramsFolder(build / "tools" / "farmsim" / "farmsim", build), build);
}

}  // namespace
}  // namespace ombrel::farmsim
