/*
 * Turns a farm key into the path of that farm's journal database, dataFolder/journal/<name>.db,
 * with each character unfit for a file name replaced.
 */
#include "journal/OpenJournal.h"

namespace ombrel::journal {

std::filesystem::path JournalFile(const std::filesystem::path& dataFolder,
                                  const std::string& farmKey) {
    // Characters that some file system refuses become '_'.
    std::string name;
    for (const char c : farmKey) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and the nine listed characters become '_', so "SRV/01:x" gives
        // SRV_01_x.db.
        const bool refused =
            byte < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    if (name.empty() || name == "." || name == "..") {
        name = "farm";
    }
    return dataFolder / "journal" / (name + ".db");
}

}  // namespace ombrel::journal
