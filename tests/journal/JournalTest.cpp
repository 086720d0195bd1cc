// What the journal records of the tool's writes, and a journal that cannot be written.

#include <gmock/gmock.h>

#include <fstream>

#include "JournaledTool.h"
#include "core/ChangeAction.h"
#include "remote/RemoteRegistry.h"

namespace ombrel::journal::test {
namespace {

using ombrel::test::dwordValue;
using ombrel::test::textValue;
using platform::HKEY_LOCAL_MACHINE;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPrint = "Software\\Ombrel\\Print";

class JournalTest : public ::testing::Test {
  protected:
    // tool.registry writes the simulated farm directly and leaves no journal record, so the tests
    // seed servers with it. The registry below goes through tool.context and the journaled
    // platform, so its writes are the ones an action records.
    JournaledTool tool;
    // Members are built in declaration order, so tool and its context already exist when this
    // registry is made from them.
    remote::RemoteRegistry registry{tool.context};
};

TEST_F(JournalTest, AnActionOnTwoServersIsOneEntryWithWhatEachServerHeldBefore) {
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", dwordValue(5));
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "CompressionLevel", textValue("5"));
    {
        // The entry belongs to the action as a whole. However many servers the writes inside this
        // block touch, they end up in a single entry, as the size check of 1 below shows.
        const core::ChangeAction action(tool.context, "Save");
        ASSERT_TRUE(action);
        for (const char* server : {"SRV1", "SRV2"}) {
            // Type 4 is the kind the journal shows as a bare number, as in "5 -> 0". SRV2 holds no
            // Print key, so this write also makes its missing keys.
            registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 0.0, 4, server);
            registry.DeleteValue(HKEY_LOCAL_MACHINE, kPrint, "CompressionLevel", server);
        }
    }
    const std::vector<core::JournalEntry> entries = tool.journal->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].action, "Save");
    EXPECT_EQ(entries[0].user, "Administrator");
    // Servers are listed in the order the action first wrote to them.
    EXPECT_THAT(entries[0].servers, ElementsAre("SRV1", "SRV2"));
    // SRV2 had no CompressionLevel to delete: nothing of it is recorded. It had no keys either:
    // each one the write made is recorded, outermost first.
    EXPECT_THAT(tool.changesOf(entries[0].id),
                ElementsAre("SRV1: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags 5 -> 0",
                            "SRV1: HKLM\\Software\\Ombrel\\Print\\CompressionLevel \"5\" -> "
                            "(absent)",
                            "SRV2: HKLM\\Software (key) (absent) -> (present)",
                            "SRV2: HKLM\\Software\\Ombrel (key) (absent) -> (present)",
                            "SRV2: HKLM\\Software\\Ombrel\\Print (key) (absent) -> (present)",
                            "SRV2: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags (absent) -> 0"));
}

TEST_F(JournalTest, NothingIsRecordedOutsideAnActionNorForAWriteThatFailed) {
    // This write is outside any action: it lands on SRV1, but no entry is made for it.
    registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 1.0, 4, "SRV1");
    tool.farm.setOnline("SRV2", false);
    {
        const core::ChangeAction action(tool.context, "Save");
        // SRV2 is offline, so this write fails and records nothing.
        registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 2.0, 4, "SRV2");
    }
    EXPECT_EQ(tool.registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags"),
              dwordValue(1));
    // The action changed nothing, so it left no entry either.
    EXPECT_THAT(tool.journal->entries(), IsEmpty());
}

TEST_F(JournalTest, ADeletedKeyIsRecordedValueByValueAndThenTheKey) {
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", dwordValue(64));
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "IncludeFonts", textValue("All"));
    {
        const core::ChangeAction action(tool.context, "Delete reg key");
        // Deleting a key records each value it held before the key itself.
        ASSERT_TRUE(registry.DeleteKey(HKEY_LOCAL_MACHINE, kPrint, "SRV1"));
    }
    EXPECT_FALSE(tool.registry.exists("SRV1", HKEY_LOCAL_MACHINE, kPrint));
    EXPECT_THAT(tool.changesOf(tool.journal->entries().at(0).id),
                ElementsAre("SRV1: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags 64 -> (absent)",
                            "SRV1: HKLM\\Software\\Ombrel\\Print\\IncludeFonts \"All\" -> (absent)",
                            "SRV1: HKLM\\Software\\Ombrel\\Print (key) (present) -> (absent)"));
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenRefusesTheActionBeforeAnyWrite) {
    // A file where the journal's folder should be: refused even for root, who may write
    // anywhere.
    const std::filesystem::path blocked = tool.data.path() / "blocked";
    // A plain file named blocked makes any folder beneath it impossible to create, whatever the
    // user's rights.
    std::ofstream(blocked) << "not a folder";
    const auto journal = OpenJournal(blocked / "journal" / "farm.db", "Administrator");
    // The context now points at the blocked journal instead of the tool's own.
    tool.context.journal = journal.get();

    std::error_code expected;
    // The same creation is tried here to get the system's own error text, which the box quotes, so
    // the expected message matches on any platform.
    std::filesystem::create_directories(blocked / "journal", expected);
    {
        const core::ChangeAction action(tool.context, "Save");
        // A ChangeAction converts to false when its journal cannot record it, so a caller can stop
        // before any write.
        EXPECT_FALSE(action);
    }
    ASSERT_EQ(tool.boxes.boxes.size(), 1u);
    EXPECT_EQ(
        tool.boxes.boxes[0],
        (ombrel::test::RecordedBox{
            "The journal of changes cannot be written, so nothing was changed.\r\nThe "
            "folder " +
                (blocked / "journal").string() + " cannot be made: " + expected.message() + ".",
            "Ombrel Printing Tool", core::BoxIcon::Critical, core::BoxButtons::Ok}));
    // The refused action leaves the journal outside any action.
    EXPECT_FALSE(journal->inAction());
}

}  // namespace
}  // namespace ombrel::journal::test
