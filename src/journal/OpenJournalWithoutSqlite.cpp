#include "journal/OpenJournal.h"

namespace ombrel::journal {

namespace {

// A build without SQLite cannot keep the journal, so it refuses every change rather than make
// one that could not be put back.
class NoJournal : public core::ChangeJournal {
  public:
    bool beginAction(std::string_view, std::string& reason) override {
        reason = "This build of the tool was made without SQLite and keeps no journal.";
        return false;
    }
    void endAction() override {}
    bool inAction() const override { return false; }
    std::int64_t record(const core::JournalChange&) override { return 0; }
    void forget(std::int64_t) override {}
    std::vector<core::JournalEntry> entries() override { return {}; }
    bool entry(std::int64_t, core::JournalEntry&, std::vector<core::JournalChange>&) override {
        return false;
    }
};

}  // namespace

std::unique_ptr<core::ChangeJournal> OpenJournal(const std::filesystem::path&, const std::string&) {
    return std::make_unique<NoJournal>();
}

}  // namespace ombrel::journal
