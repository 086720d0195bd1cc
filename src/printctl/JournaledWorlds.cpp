/*
 * Wraps each world from the underlying factory so that its platform records every write in the
 * shared change journal. The wrapper keeps the inner world alive, because the journaled platform
 * is built from that world's platform.
 */
#include "printctl/JournaledWorlds.h"

#include "journal/JournaledPlatform.h"

namespace ombrel::printctl {

namespace {

class JournaledWorld : public World {
  public:
    // world_ is declared before journaled_, so it is moved in and ready when journaled_ is built
    // from its platform, and it is destroyed after journaled_.
    JournaledWorld(std::unique_ptr<World> world, core::ChangeJournal& journal)
        : world_(std::move(world)), journaled_(world_->platform(), journal) {}
    platform::Platform platform() override { return journaled_.platform(); }

  private:
    std::unique_ptr<World> world_;
    journal::JournaledPlatform journaled_;
};

}  // namespace

std::unique_ptr<World> JournaledWorlds::journaled(std::unique_ptr<World> world) {
    return std::make_unique<JournaledWorld>(std::move(world), journal_);
}

std::unique_ptr<World> JournaledWorlds::open(std::string& reason) {
    std::unique_ptr<World> world = worlds_.open(reason);
    // A failed open keeps the inner factory's reason and returns nullptr without touching the
    // journal.
    return world ? journaled(std::move(world)) : nullptr;
}

}  // namespace ombrel::printctl
