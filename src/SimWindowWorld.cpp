// The window's world on the simulated farm.

#include "FarmOpening.h"
#include "WindowWorld.h"
#include "platform/CodePage.h"
#include "platform/sim/HostPath.h"

namespace ombrel {

namespace {

// The file dialog shows the local machine's disks of the farm and names its files as Windows
// does, not the host's files.
app::FileDialogDisks simulatedDisks(sim::SimStore& store) {
    // Read once and copied into both lambdas, while the store is captured by reference, so the
    // returned disks work only as long as the store lives.
    const std::string local = store.localMachine();
    app::FileDialogDisks disks;
    for (const auto& [letter, folder] : sim::machineDrives(store, local)) {
        disks.drives.emplace_back(std::string(1, letter) + ":", folder.string());
    }
    disks.hostPath = [&store, local](const std::string& windowsPath) {
        const std::string ansi = platform::toAnsi(windowsPath);
        // Relative paths and paths already in host form, starting with '/', map to no host file:
        // the empty string.
        if (sim::isRelativeWindowsPath(ansi) || ansi.front() == '/') {
            return std::string();
        }
        const sim::HostPath mapped = sim::mapWindowsPath(store, ansi, local);
        // A mapping that reports an error also gives the empty string, never a partial path.
        return mapped.error == 0 ? mapped.path.string() : std::string();
    };
    disks.windowsPath = [&store, local](const std::string& hostPath) {
        return sim::windowsPathOf(store, hostPath, local);
    };
    return disks;
}

// Keeps --farm as given beside the opened farm, so the journal is named from the same folder text
// that opened it, "" for the demo farm.
class SimWindowWorld : public WindowWorld {
  public:
    SimWindowWorld(std::unique_ptr<sim::SimFarm> farm, std::string farmDir)
        : farm_(std::move(farm)), farmDir_(std::move(farmDir)) {}
    platform::Platform platform() override { return farm_->platform(); }
    void fitBoxes(app::QtMessageBoxes& boxes) override {
        // The drives and path mappings are built from the farm's store at the moment of the call.
        boxes.setDisks(simulatedDisks(farm_->store()));
    }
    std::filesystem::path journalFile() override { return farmJournal(farmDir_); }

  private:
    std::unique_ptr<sim::SimFarm> farm_;
    const std::string farmDir_;
};

}  // namespace

std::unique_ptr<WindowWorld> openWindowWorld(const std::string& farmDir, std::string& reason) {
    std::unique_ptr<sim::SimFarm> farm = openFarm(farmDir, "ombrel-printing-tool", reason);
    // reason already holds openFarm's words and is passed on unchanged.
    if (!farm) {
        return nullptr;
    }
    return std::make_unique<SimWindowWorld>(std::move(farm), farmDir);
}

}  // namespace ombrel
