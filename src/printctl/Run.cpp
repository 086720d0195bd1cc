/*
 * Runs one invocation of the command line. It opens a first world and opens the farm's journal
 * from it, then wraps that world and the worlds of the session's workers so their writes are
 * journaled. It then builds the session and dispatches on the command name. history is dispatched
 * before session.open is called, while every other command needs a successful open. Any name not
 * matched falls through to set.
 */
#include <memory>

#include "journal/JournaledPlatform.h"
#include "journal/OpenJournal.h"
#include "printctl/Commands.h"
#include "printctl/JournaledWorlds.h"

namespace ombrel::printctl {

int Run(const Invocation& invocation, WorldFactory& worlds, std::ostream& out, std::ostream& err,
        bool progressBar) {
    std::string reason;
    std::unique_ptr<World> world = worlds.open(reason);
    // A world that cannot be opened ends the run with kBadInput and the factory's reason on err,
    // before any journal is opened.
    if (!world) {
        err << "ombrel-printctl: " << reason << "\n";
        return kBadInput;
    }
    // Every write of the run, on every worker, is recorded in the farm's journal first.
    const std::unique_ptr<core::ChangeJournal> journal = journal::OpenJournal(
        worlds.journalFile(*world), journal::JournalUser(world->platform().system));
    // journaled holds worlds and *journal by reference, and the session is handed &journaled, so
    // both must live as long as the session does, which they do within this function.
    JournaledWorlds journaled(worlds, *journal);
    // The first world is wrapped rather than reopened, so the platform this session itself uses
    // also records in the journal.
    world = journaled.journaled(std::move(world));
    Session session(world->platform(), out, err, progressBar, &journaled, invocation.parallel);
    // The context holds only a raw pointer; it stays valid because journal lives until Run
    // returns.
    session.context().journal = journal.get();
    if (invocation.command == "history") {
        return History(session, invocation);
    }
    if (!session.open()) {
        return kBadInput;
    }
    if (invocation.command == "restore") {
        return Restore(session, invocation);
    }
    if (invocation.command == "servers") {
        return Servers(session, invocation);
    }
    if (invocation.command == "show") {
        return Show(session, invocation);
    }
    if (invocation.command == "restart") {
        return Restart(session, invocation);
    }
    if (invocation.command == "files") {
        return Files(session, invocation);
    }
    if (invocation.command == "diff") {
        return Diff(session, invocation);
    }
    if (invocation.command == "export") {
        return Export(session, invocation);
    }
    if (invocation.command == "import") {
        return Import(session, invocation);
    }
    if (invocation.command == "events") {
        return Events(session, invocation);
    }
    if (invocation.command == "sessions") {
        return Sessions(session, invocation);
    }
    if (invocation.command == "policy") {
        return Policy(session, invocation);
    }
    // Any command name not matched above, an empty one included, is treated as set.
    return Set(session, invocation);
}

}  // namespace ombrel::printctl
