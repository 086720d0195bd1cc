// history and restore: what set recorded in one run, put back by another.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "support/AuditRecords.h"

namespace ombrel::printctl::test {
namespace {

class JournalTest : public ::testing::Test {
  protected:
    // Every test starts after one set run on srv2 and SRV3. 0x80000060 is 2147483648 + 96 =
    // 2147483744, the decimal the history and farmsim show.
    JournalTest() {
        const ProgramRun set = printctl(farm, "--servers srv2,SRV3 set --word 0x80000060");
        EXPECT_EQ(set.status, 0) << set.err;
    }
    // Members are initialized before the constructor body runs, so srv2Before holds srv2's word
    // from before the set.
    std::unique_ptr<ombrel::test::TempFarm> demo = demoFarm();
    std::filesystem::path farm = demo->dir() / "farm";
    const std::string srv2Before = storedWord(farm, "srv2");
};

TEST_F(JournalTest, HistoryListsTheRunAndWhatItChangedOnEachServer) {
    const ProgramRun list = printctl(farm, "--json history");
    ASSERT_EQ(list.status, 0) << list.err;
    nlohmann::json entries = nlohmann::json::parse(list.out);
    ASSERT_EQ(entries.size(), 1u);
    // The entry's time varies from run to run, so it is dropped before comparing.
    entries[0].erase("when");
    EXPECT_EQ(entries[0], (nlohmann::json{{"entry", 1},
                                          {"user", "Administrator"},
                                          {"action", "ombrel-printctl set"},
                                          {"servers", {"srv2", "SRV3"}}}));

    const ProgramRun one = printctl(farm, "history 1");
    ASSERT_EQ(one.status, 0) << one.err;
    // Only the first line, up to and including its line break, is the entry's heading.
    const std::string head = one.out.substr(0, one.out.find('\n') + 1);
    EXPECT_EQ(head.rfind("Entry 1: ombrel-printctl set of ", 0), 0u) << head;
    EXPECT_NE(one.out.find("srv2: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags "),
              std::string::npos)
        << one.out;
    EXPECT_NE(one.out.find("SRV3: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags "),
              std::string::npos)
        << one.out;
    EXPECT_NE(one.out.find(" -> 2147483744\n"), std::string::npos) << one.out;
}

TEST_F(JournalTest, RestorePutsTheWordsBackAuditedAndLeavesWhatChangedSinceUnlessForced) {
    // farmsim changes SRV3's word outside the tool, so the journal does not see it and the restore
    // finds it changed since.
    ASSERT_EQ(farmsim(farm,
                      "reg set --type dword SRV3 'HKLM\\Software\\Ombrel\\Print' "
                      "DefaultPrnFlags 7")
                  .status,
              0);
    const ProgramRun dry = printctl(farm, "restore 1 --dry-run");
    // A dry run exits 1 here and leaves srv2 with the value set wrote.
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(storedWord(farm, "srv2"), "REG_DWORD\t2147483744\n");

    const ProgramRun run = printctl(farm, "restore 1");
    // The run exits 1 because SRV3's word was left as it is, while srv2's word is back to what it
    // held before the set.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(storedWord(farm, "srv2"), srv2Before);
    EXPECT_EQ(storedWord(farm, "SRV3"), "REG_DWORD\t7\n");
    EXPECT_NE(run.err.find("ombrel-printctl: SRV3: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags "
                           "changed since the entry, now 7: left as it is (--force puts back "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("srv2: restored\n"), std::string::npos) << run.out;
    // SRV3's other values are put back: only its word is left.
    const auto audits = ombrel::test::applicationRecords(*demo, "SRV1");
    ASSERT_GE(audits.size(), 2u);
    EXPECT_EQ(audits[audits.size() - 2].text.rfind(
                  "Changes of journal entry 1 restored on server srv2.\r\n", 0),
              0u)
        << audits[audits.size() - 2].text;
    EXPECT_EQ(
        audits.back().text.rfind("Changes of journal entry 1 restored on server SRV3.\r\n", 0), 0u)
        << audits.back().text;

    // --force limited to SRV3 overwrites the 7 and exits 0.
    const ProgramRun forced = printctl(farm, "--servers SRV3 restore 1 --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(storedWord(farm, "SRV3"), "REG_DWORD\t7\n");
    const ProgramRun list = printctl(farm, "--json history");
    // The set, the restore and the forced restore make three entries, so the dry run added none.
    EXPECT_EQ(nlohmann::json::parse(list.out).size(), 3u);
}

TEST_F(JournalTest, AnEntryThatIsNotThereOrAServerItDidNotChangeIsBadInput) {
    // A missing entry, a server the entry did not touch, and a word given in place of a number are
    // all bad input and exit 2.
    const ProgramRun missing = printctl(farm, "restore 9");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "ombrel-printctl: the journal has no entry 9; history lists them\n");
    const ProgramRun other = printctl(farm, "--servers SRV1 restore 1");
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err, "ombrel-printctl: entry 1 changed nothing on SRV1\n");
    const ProgramRun word = printctl(farm, "restore one");
    EXPECT_EQ(word.status, 2);
    EXPECT_EQ(word.err,
              "ombrel-printctl: the entry one is not an entry's number; history lists them\n");
}

}  // namespace
}  // namespace ombrel::printctl::test
