/*
 * Wraps a farm library so that a change to the farm's compatible printer driver list, made during
 * a journal action, is recorded in the change journal before it reaches the wrapped farm.
 * createFarm hands out a JournaledFarmObject that owns the inner farm and refers to the shared
 * journal, and every other call passes straight through. The recorded change carries the list
 * before and after as REG_MULTI_SZ values built by FarmListValue. When the store fails, the
 * recorded entry is forgotten again.
 */
#include "journal/JournaledFarmLibrary.h"

namespace ombrel::journal {

using namespace ombrel::platform;
using core::ChangeKind;
using core::JournalChange;
using core::JournalValue;

namespace {

// What the journal calls the farm in its changes: the farm's name, or "(farm)" when the
// library gives none.
std::string farmLabel(FarmObject& farm) {
    const std::string name = farm.farmName();
    return name.empty() ? "(farm)" : name;
}

class JournaledFarmObject : public FarmObject {
  public:
    JournaledFarmObject(std::unique_ptr<FarmObject> farm, core::ChangeJournal& journal)
        : farm_(std::move(farm)), journal_(journal) {}

    HRESULT setCompatiblePrinterDrivers(const std::vector<std::string>& driverNames) override {
        if (!journal_.inAction()) {
            return farm_->setCompatiblePrinterDrivers(driverNames);
        }
        JournalChange change;
        change.kind = ChangeKind::FarmList;
        change.server = farmLabel(*farm_);
        change.key = kExclusionListName;
        change.before = FarmListValue(farm_->compatiblePrinterDrivers());
        change.after = FarmListValue(driverNames);
        if (change.before == change.after) {
            // Stored all the same: the library's store is what the audit record reports.
            return farm_->setCompatiblePrinterDrivers(driverNames);
        }
        // An id of 0 means the journal could not record, so the list is left as it is and E_FAIL
        // is returned.
        const std::int64_t id = journal_.record(change);
        if (id == 0) {
            return E_FAIL;
        }
        const HRESULT stored = farm_->setCompatiblePrinterDrivers(driverNames);
        // Any result other than S_OK, other success codes included, drops the entry.
        if (stored != S_OK) {
            journal_.forget(id);
        }
        return stored;
    }

    HRESULT initialize(int kind) override { return farm_->initialize(kind); }
    std::string farmName() override { return farm_->farmName(); }
    std::vector<std::string> serverNames() override { return farm_->serverNames(); }
    bool isOmbrelAdministrator() override { return farm_->isOmbrelAdministrator(); }
    std::vector<std::string> compatiblePrinterDrivers() override {
        return farm_->compatiblePrinterDrivers();
    }
    std::unique_ptr<ServerObject> getServer(int kind, std::string_view serverName) override {
        return farm_->getServer(kind, serverName);
    }
    std::vector<std::string> driverNames() override { return farm_->driverNames(); }
    int checkPermission(int permissionCode) override {
        return farm_->checkPermission(permissionCode);
    }

  private:
    std::unique_ptr<FarmObject> farm_;
    core::ChangeJournal& journal_;
};

}  // namespace

HRESULT JournaledFarmLibrary::createFarm(std::unique_ptr<FarmObject>& object) {
    std::unique_ptr<FarmObject> farm;
    const HRESULT created = library_.createFarm(farm);
    // The inner farm is wrapped whenever one came back, even when created is a failure code, and
    // that code is returned as given.
    if (farm) {
        object = std::make_unique<JournaledFarmObject>(std::move(farm), journal_);
    } else {
        object.reset();
    }
    return created;
}

JournalValue FarmListValue(const std::vector<std::string>& names) {
    JournalValue value;
    value.present = true;
    value.type = REG_MULTI_SZ;
    for (const std::string& name : names) {
        // Each name ends in a NUL and one more closes the list: {"A","B"} gives A\0B\0\0, and an
        // empty list a single NUL.
        value.data += name + '\0';
    }
    value.data += '\0';
    return value;
}

}  // namespace ombrel::journal
