// history and restore: the journal of changes of the farm, and putting an entry's changes back.

#include <algorithm>
#include <iomanip>

#include <nlohmann/json.hpp>

#include "core/ChangeAction.h"
#include "journal/EntryText.h"
#include "journal/Restore.h"
#include "platform/CodePage.h"
#include "printctl/Commands.h"

namespace ombrel::printctl {

namespace {

using journal::RestoreStep;

// Server names joined by commas with no space, each passed through platform::fromAnsi for
// printing.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + platform::fromAnsi(name);
    }
    return text;
}

bool mentions(const core::JournalEntry& entry, const std::vector<std::string>& servers) {
    // When no servers are given, every entry qualifies. Otherwise an entry qualifies when any
    // named server is among its servers, compared as stored, with no conversion.
    return servers.empty() || std::any_of(servers.begin(), servers.end(), [&](const auto& name) {
               return std::find(entry.servers.begin(), entry.servers.end(), name) !=
                      entry.servers.end();
           });
}

nlohmann::json changeJson(const core::JournalChange& change) {
    return {{"server", platform::fromAnsi(change.server)},
            {"target", journal::DescribeTarget(change)},
            {"before", journal::DescribeValue(change, change.before)},
            {"after", journal::DescribeValue(change, change.after)}};
}

// Text output is one header, then one padded row per entry in the order journal.entries() gives;
// --json prints one array instead. The listing always answers exit code 0.
int listEntries(Session& session, const Invocation& invocation) {
    core::ChangeJournal& journal = *session.context().journal;
    nlohmann::json list = nlohmann::json::array();
    std::ostream& out = session.out();
    if (!invocation.json) {
        out << std::left << std::setw(7) << "ENTRY" << std::setw(21) << "WHEN" << std::setw(14)
            << "USER" << std::setw(26) << "ACTION"
            << "SERVERS\n";
    }
    for (const core::JournalEntry& entry : journal.entries()) {
        // Only --servers filters here; --all and --servers-file do not reach this test.
        if (!mentions(entry, invocation.servers)) {
            continue;
        }
        if (invocation.json) {
            std::vector<std::string> servers;
            for (const std::string& server : entry.servers) {
                servers.push_back(platform::fromAnsi(server));
            }
            list.push_back({{"entry", entry.id},
                            {"when", journal::FormatTime(entry.at)},
                            {"user", entry.user},
                            {"action", entry.action},
                            {"servers", servers}});
        } else {
            out << std::left << std::setw(7) << entry.id << std::setw(21)
                << journal::FormatTime(entry.at) << std::setw(14) << entry.user << std::setw(26)
                << entry.action << joined(entry.servers) << "\n";
        }
    }
    if (invocation.json) {
        out << list.dump(2) << "\n";
    }
    return kDone;
}

bool readEntry(Session& session, std::int64_t id, core::JournalEntry& entry,
               std::vector<core::JournalChange>& changes) {
    // An unknown id is reported on the error stream, and both callers turn it into exit code 2.
    if (!session.context().journal->entry(id, entry, changes)) {
        session.err() << "ombrel-printctl: the journal has no entry " << id
                      << "; history lists them\n";
        return false;
    }
    return true;
}

}  // namespace

int History(Session& session, const Invocation& invocation) {
    // Entry 0 means no ENTRY was given, so the whole journal is listed.
    if (invocation.entry == 0) {
        return listEntries(session, invocation);
    }
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    if (!readEntry(session, invocation.entry, entry, changes)) {
        return kBadInput;
    }
    std::ostream& out = session.out();
    if (invocation.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const core::JournalChange& change : changes) {
            list.push_back(changeJson(change));
        }
        out << nlohmann::json{{"entry", entry.id},
                              {"when", journal::FormatTime(entry.at)},
                              {"user", entry.user},
                              {"action", entry.action},
                              {"changes", list}}
                   .dump(2)
            << "\n";
        return kDone;
    }
    // The text form prints a summary line, then one "server: target before -> after" line per
    // change.
    out << "Entry " << entry.id << ": " << journal::EntrySummary(entry) << "\n";
    for (const core::JournalChange& change : changes) {
        out << platform::fromAnsi(change.server) << ": " << journal::DescribeTarget(change) << " "
            << journal::DescribeValue(change, change.before) << " -> "
            << journal::DescribeValue(change, change.after) << "\n";
    }
    return kDone;
}

int Restore(Session& session, const Invocation& invocation) {
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    if (!readEntry(session, invocation.entry, entry, changes)) {
        return kBadInput;
    }
    // Every named server must be one that the entry changed, and this is checked before planning:
    // one stranger ends the command with exit code 2 and nothing written.
    for (const std::string& server : invocation.servers) {
        if (std::find(entry.servers.begin(), entry.servers.end(), server) == entry.servers.end()) {
            session.err() << "ombrel-printctl: entry " << entry.id << " changed nothing on "
                          << server << "\n";
            return kBadInput;
        }
    }
    std::vector<RestoreStep> steps =
        journal::PlanRestore(session.context(), changes, invocation.servers);
    bool complete = true;
    std::ostream& out = session.out();
    // Each step is reported before anything is written, so a dry run and a real run print the same
    // plan.
    for (RestoreStep& step : steps) {
        const std::string server = platform::fromAnsi(step.change.server);
        const std::string target = journal::DescribeTarget(step.change);
        const std::string back = journal::DescribeValue(step.change, step.change.before);
        const std::string now = journal::DescribeValue(step.change, step.now);
        switch (step.state) {
            case RestoreStep::State::Ready:
                out << server << ": " << target << " " << now << " -> " << back << "\n";
                break;
            case RestoreStep::State::Changed:
                // Whether a value changed since the entry gets written is decided here through
                // step.apply, and only under --force. Without --force the value is left as it is
                // and the run counts as incomplete.
                step.apply = invocation.force;
                if (invocation.force) {
                    out << server << ": " << target << " " << now << " -> " << back
                        << " (changed since the entry)\n";
                } else {
                    complete = false;
                    session.note(server, target + " changed since the entry, now " + now +
                                             ": left as it is (--force puts back " + back + ")");
                }
                break;
            case RestoreStep::State::AlreadyBack:
                out << server << ": " << target << " already " << back << "\n";
                break;
            // Unreachable and non-restorable steps are noted with the reason PlanRestore gave, and
            // they make the exit code 1.
            case RestoreStep::State::Unreachable:
            case RestoreStep::State::NotRestorable:
                complete = false;
                session.note(server, target + " not put back: " + step.why);
                break;
        }
    }
    // A dry run stops before ChangeAction and ApplyRestore, so nothing is written; the exit code
    // says whether the plan was complete.
    if (invocation.set.dryRun) {
        return complete ? kDone : kSomeFailed;
    }
    const core::ChangeAction action(session.context(),
                                    "ombrel-printctl restore " + std::to_string(entry.id));
    // When the ChangeAction tests false, the command ends with exit code 2 before ApplyRestore
    // runs.
    if (!action) {
        return kBadInput;
    }
    // The steps, with their apply choices, go to ApplyRestore. Its outcome lists the servers
    // restored and, for each failed one, why.
    const journal::RestoreOutcome outcome = journal::ApplyRestore(session.context(), entry, steps);
    for (const std::string& server : outcome.restored) {
        out << platform::fromAnsi(server) << ": restored\n";
    }
    for (const auto& [server, why] : outcome.failed) {
        session.note(platform::fromAnsi(server), "not restored: " + why);
    }
    // Exit code 0 only when no step was left behind and no server failed; otherwise 1.
    return complete && outcome.failed.empty() ? kDone : kSomeFailed;
}

}  // namespace ombrel::printctl
