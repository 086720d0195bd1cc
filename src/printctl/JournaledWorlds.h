#pragma once
// The worlds of a run of the command line with their writes recorded in the farm's journal of
// changes: every worker records in the one journal, under the action the command began.

#include <memory>

#include "core/ChangeJournal.h"
#include "printctl/Worlds.h"

namespace ombrel::printctl {

class JournaledWorlds : public WorldFactory {
  public:
    JournaledWorlds(WorldFactory& worlds, core::ChangeJournal& journal)
        : worlds_(worlds), journal_(journal) {}
    std::unique_ptr<World> open(std::string& reason) override;
    // A world opened here already has its writes journaled.
    std::unique_ptr<World> journaled(std::unique_ptr<World> world);
    std::filesystem::path journalFile(World& world) override { return worlds_.journalFile(world); }

  private:
    WorldFactory& worlds_;
    core::ChangeJournal& journal_;
};

}  // namespace ombrel::printctl
