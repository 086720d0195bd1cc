/*
 * Reads the command line into an Invocation in three passes. A scan first names an unknown
 * command, which CLI11 would only call missing. A CLI11 parse then reads the program's options and
 * its thirteen commands. Last come checks of the texts that CLI11 keeps as strings: --parallel, a
 * session number, a journal entry and the options of set. Each refusal ends in a ParsedInvocation
 * with exitNow set, exit code 2 and the message in errors; a help request sets exitNow with exit
 * code 0 and puts the help text in output.
 */
#include "printctl/Invocation.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "core/Text.h"
#include "settings/ServerSettings.h"

namespace ombrel::printctl {

namespace {

constexpr const char* kProgram = "ombrel-printctl";

// The box names of every flag bit, joined with ", ", for the help text of --flag and for the error
// on an unknown name.
std::string flagNames() {
    std::string names;
    for (const settings::FlagBit& bit : settings::flagBits()) {
        names += (names.empty() ? "" : ", ") + std::string(bit.box);
    }
    return names;
}

// Only on and off are accepted, in any capitals; anything else, including an empty text, gives no
// value.
std::optional<bool> onOff(const std::string& text) {
    const std::string lower = core::lowerCase(text);
    if (lower == "on") {
        return true;
    }
    if (lower == "off") {
        return false;
    }
    return std::nullopt;
}

// The request of "set" from its options; the reason in why when they are bad.
bool readSetRequest(const std::string& word, const std::vector<std::string>& flags,
                    const std::string& compression, const std::string& debug,
                    const std::string& fonts, SetRequest& request, std::string& why) {
    // An empty --word means the option was not given. A given one must pass ParseWord: "0x10"
    // gives 16 and "-1" gives 4294967295.
    if (!word.empty()) {
        request.word = ParseWord(word);
        if (!request.word) {
            why = "--word " + word + " is not a 32-bit number (decimal or 0x hex)";
            return false;
        }
    }
    for (const std::string& change : flags) {
        // Without "=", find gives npos and substr takes the whole text as the name, so a bare NAME
        // is looked up whole and, if it names a box, is then refused for lacking on or off.
        const std::size_t equals = change.find('=');
        const std::string name = change.substr(0, equals);
        const settings::FlagBit* bit = FlagByName(name);
        if (bit == nullptr) {
            why = "--flag " + change + ": no box is called " + name + " (" + flagNames() + ")";
            return false;
        }
        const std::optional<bool> on =
            equals == std::string::npos ? std::nullopt : onOff(change.substr(equals + 1));
        if (!on) {
            why = "--flag " + change + ": give NAME=on or NAME=off";
            return false;
        }
        // Changes are kept in command-line order, and the same box given twice is kept twice.
        request.flags.push_back({bit, *on});
    }
    // Both on/off options share one loop: each tuple pairs the option's name for the message, its
    // text, and the optional in the request that it fills.
    for (const auto& [option, text, target] :
         {std::tuple{"--compression", &compression, &request.compression},
          std::tuple{"--debug", &debug, &request.debug}}) {
        if (text->empty()) {
            continue;
        }
        *target = onOff(*text);
        if (!*target) {
            why = std::string(option) + " " + *text + ": give on or off";
            return false;
        }
    }
    // "off" stores an empty but present mode, which means delete. Otherwise a mode of
    // settings::kFontModes that matches in any capitals is stored as that list spells it.
    if (!fonts.empty()) {
        if (core::lowerCase(fonts) == "off") {
            request.fonts = "";
        }
        for (const char* mode : settings::kFontModes) {
            if (core::lowerCase(fonts) == core::lowerCase(mode)) {
                request.fonts = mode;
            }
        }
        // The mode is still empty here only when the text was neither off nor a known mode; the
        // empty string stored for off counts as given.
        if (!request.fonts) {
            why = "--fonts " + fonts + ": give All, Legacy, None, Required or off";
            return false;
        }
    }
    // At least one change is required, so --dry-run or --restart alone is refused.
    if (!request.word && request.flags.empty() && !request.compression && !request.debug &&
        !request.fonts) {
        why = "set needs --word, --flag, --compression, --debug or --fonts";
        return false;
    }
    return true;
}

constexpr std::array<const char*, 13> kCommands{
    "servers", "show",   "set",      "diff",   "restart", "files",  "export",
    "import",  "events", "sessions", "policy", "history", "restore"};

// The whole text a decimal number that fits 32 bits: a session number, --parallel.
bool readNumber(const std::string& text, int& number) {
    // from_chars must consume the whole text and fit an int, so "", "12x", "+5" and "99999999999"
    // are refused. "-3" passes here and is left to the caller's range checks.
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end;
}

// The first word that is not an option of the program or an option's value, when it names no
// command: CLI11 would only say that a command is missing.
std::string unknownCommand(const std::vector<std::string>& arguments) {
    // Walks the arguments before CLI11 sees them. The four program options that take a value skip
    // it, so in "--farm shw show" the word shw is the farm and show is the command.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--farm" || argument == "--servers" || argument == "--servers-file" ||
            argument == "--parallel") {
            ++i;
            continue;
        }
        if (argument == "--all" || argument == "--json") {
            continue;
        }
        if (!argument.empty() && argument[0] == '-') {
            // An option of a command given before it (--log system events): its value is no
            // command, and CLI11 names the option that came too early.
            return "";
        }
        for (const char* command : kCommands) {
            if (argument == command) {
                return "";
            }
        }
        // The first plain word that names no command is returned: "--all shw" gives shw.
        return argument;
    }
    return "";
}

}  // namespace

std::optional<std::uint32_t> ParseWord(const std::string& text) {
    // Empty text, or a blank or tab anywhere, is refused before strtoll, which would otherwise
    // skip leading blanks.
    if (text.empty() || text.find_first_of(" \t") != std::string::npos) {
        return std::nullopt;
    }
    // Hex needs a digit after 0x. "0x" alone falls to the decimal path, where strtoll stops at x
    // and the end test refuses it.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // A sign is refused after 0x, and "+" is refused everywhere; only a decimal number may start
    // with "-".
    if (digits.empty() || digits[0] == '+' || (hex && digits[0] == '-')) {
        return std::nullopt;
    }
    // strtoll sets errno on overflow but never clears it, so it is cleared first to tell ERANGE
    // apart from an older value.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, hex ? 16 : 10);
    // The accepted range spans both readings of 32 bits, from -2147483648 up to 4294967295. The
    // cast wraps negatives: -1 gives 0xFFFFFFFF and -2147483648 gives 0x80000000. "010" reads as
    // decimal 10.
    if (errno != 0 || *end != '\0' || value < -2147483648LL || value > 4294967295LL) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

const settings::FlagBit* FlagByName(const std::string& name) {
    for (const settings::FlagBit& bit : settings::flagBits()) {
        // Both sides are compared in lower case, and the first bit whose box matches wins.
        if (core::lowerCase(name) == core::lowerCase(bit.box)) {
            return &bit;
        }
    }
    return nullptr;
}

ParsedInvocation ParseInvocation(const std::vector<std::string>& arguments) {
    ParsedInvocation parsed;
    Invocation& invocation = parsed.invocation;
    // Options bind by reference to fields of invocation and to the local strings below. parse
    // fills them, and they are read after it.
    CLI::App app("The printing settings of a farm's servers, for scripts and fleets.", kProgram);
    // fallthrough lets the program's options such as --farm and --json follow the command name;
    // require_subcommand(1) asks for exactly one command.
    app.fallthrough();
    app.require_subcommand(1);
    app.footer(
        "Servers are named as the farm lists them; without a selection the command works on "
        "the local server. Exit codes: 0 done everywhere, 1 some server failed (or diff found "
        "differences), 2 bad usage or input (nothing written).\n");
    app.add_option("--farm", invocation.farmDir,
                   "The farm's folder (default: $OMBREL_FARM, "
                   "else the window's demo farm)")
        ->option_text("DIR");
    auto* servers = app.add_option("--servers", invocation.servers, "These servers")
                        ->delimiter(',')
                        ->option_text("A,B,...");
    auto* file = app.add_option("--servers-file", invocation.serversFile,
                                "The servers named in FILE, one a line")
                     ->option_text("FILE");
    auto* all = app.add_flag("--all", invocation.all, "Every server of the farm that answers");
    // --servers, --servers-file and --all exclude one another in every pair, so at most one
    // selection is given.
    servers->excludes(file)->excludes(all);
    file->excludes(all);
    app.add_flag("--json", invocation.json, "One JSON document on standard output");
    // --parallel is taken as text so that a bad value gets this program's own message after the
    // parse, not CLI11's.
    std::string parallel;
    auto* parallelOption =
        app.add_option("--parallel", parallel,
                       "Work on up to N servers at once (1 to " + std::to_string(kMaxParallel) +
                           ", default " + std::to_string(invocation.parallel) +
                           "); the output stays in the servers' order")
            ->option_text("N");

    app.add_subcommand("servers", "The farm's servers, online or not, and their product version");
    app.add_subcommand("show",
                       "DefaultPrnFlags, its boxes, the other printing values and the "
                       "component files of each server")
        ->add_flag("--no-files", invocation.noFiles,
                   "The settings alone: leave out the component files, which cost each "
                   "server a dozen more calls over the network");
    auto* set = app.add_subcommand(
        "set", "Change the printing settings of each server, with the window's audit record");
    app.add_subcommand("diff",
                       "The selected servers side by side, one line for each setting on which "
                       "they differ; exit code 1 when they differ");
    app.add_subcommand("restart",
                       "Restart the print service (vqsvc), or the spooler with it, as "
                       "the window does")
        ->add_option("SERVICE", invocation.service, "print-service or spooler")
        ->required()
        ->check(CLI::IsMember({"print-service", "spooler"}));
    app.add_subcommand("files", "The component files of each server: size, date and release");
    app.add_subcommand("export",
                       "Keep each server's printing settings in FILE, one JSON document "
                       "(FILE - for standard output)")
        ->add_option("FILE", invocation.file, "The file to write")
        ->required();
    auto* import = app.add_subcommand(
        "import",
        "Write the settings of FILE back to its servers (or to those of them the selection "
        "names) as the window saves them, audited; a bad file is refused before any write");
    import->add_option("FILE", invocation.file, "A file that export wrote")->required();
    import->add_flag("--dry-run", invocation.set.dryRun, "Print old -> new and write nothing");
    auto* events = app.add_subcommand(
        "events",
        "The print errors and warnings of each server's event log, newest first, with their "
        "description and the suggested knowledge-base articles, as the event log tab lists them");
    events
        ->add_option("--log", invocation.log,
                     "The log to read: application (as the tab starts) or system")
        ->option_text("application|system")
        ->transform(CLI::IsMember({"Application", "System"}, CLI::ignore_case));
    events->add_flag("--errors-only", invocation.errorsOnly, "Errors only, without the warnings");
    app.add_subcommand("sessions",
                       "The live user sessions of each server, as \"Enumerate Sessions\" lists "
                       "them: server, user, session name, session number, application");
    // Like --parallel, the session number is read as text and checked after the parse.
    std::string sessionId;
    auto* policy = app.add_subcommand(
        "policy", "The resultant printing policy of one session, as the sessions tab shows it");
    policy->add_option("SERVER", invocation.policyServer, "The server, as the farm names it")
        ->required();
    policy->add_option("SESSION-ID", sessionId, "The session's number, as sessions lists it")
        ->required();
    // One string serves the ENTRY of both history and restore; only the chosen command fills it.
    std::string entry;
    app.add_subcommand("history",
                       "The journal of changes, newest first: each entry's number, time, "
                       "user, action and servers; with ENTRY, what it changed, before -> after")
        ->add_option("ENTRY", entry, "An entry's number");
    auto* restore = app.add_subcommand(
        "restore",
        "Put back what an entry of the journal changed, on its servers or on those named; a "
        "value changed since the entry is left as it is unless --force");
    restore->add_option("ENTRY", entry, "The entry's number, as history lists it")->required();
    restore->add_flag("--dry-run", invocation.set.dryRun, "Print what would be put back");
    restore->add_flag("--force", invocation.force, "Also put back values changed since");
    std::string word, compression, debug, fonts;
    std::vector<std::string> flags;
    set->add_option("--word", word, "Write this DefaultPrnFlags (decimal or 0x hex)")
        ->option_text("VALUE");
    set->add_option(
           "--flag", flags,
           "Turn a box's bits on or off and keep every other bit (repeatable): " + flagNames())
        ->option_text("NAME=on|off");
    set->add_option("--compression", compression,
                    "Print compression: off writes CompressionLevel 0, on deletes it")
        ->option_text("on|off");
    set->add_option("--debug", debug, "Capture of vqsvc's DEVModes: on writes DebugFlags 1")
        ->option_text("on|off");
    set->add_option("--fonts", fonts, "IncludeFonts: All, Legacy, None or Required; off deletes it")
        ->option_text("MODE");
    set->add_flag("--dry-run", invocation.set.dryRun, "Print old -> new and write nothing");
    set->add_option("--restart", invocation.set.restart, "Restart afterwards")
        ->check(CLI::IsMember({"print-service", "spooler"}))
        ->option_text("print-service|spooler");

    // An unknown command is reported with the list of all commands, and CLI11 never parses.
    const std::string unknown = unknownCommand(arguments);
    if (!unknown.empty()) {
        parsed.exitNow = true;
        parsed.exitCode = kBadInput;
        std::string commands;
        for (const char* command : kCommands) {
            commands += (commands.empty() ? "" : ", ") + std::string(command);
        }
        parsed.errors = std::string(kProgram) + ": unknown command " + unknown + " (" + commands +
                        "); --help lists them\n";
        return parsed;
    }
    // CLI11's vector overload of parse takes the arguments in reverse order, last one first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    std::ostringstream out, err;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        parsed.exitNow = true;
        // app.exit writes the help or the error into the captured streams. It answers 0 for a help
        // request, which becomes exit code 0; any other parse error becomes exit code 2.
        parsed.exitCode = app.exit(error, out, err) == 0 ? kDone : kBadInput;
        parsed.output = out.str();
        parsed.errors = err.str();
        return parsed;
    }
    // A successful parse leaves exactly one chosen command, the one that front() names.
    invocation.command = app.get_subcommands().front()->get_name();
    // This is checked only when --parallel was given; otherwise the default of Invocation stays.
    // "0" and "300" are both refused against the range 1 to 256.
    if (parallelOption->count() > 0 &&
        (!readNumber(parallel, invocation.parallel) || invocation.parallel < 1 ||
         invocation.parallel > kMaxParallel)) {
        parsed.exitNow = true;
        parsed.exitCode = kBadInput;
        parsed.errors = std::string(kProgram) + ": --parallel " + parallel +
                        ": give how many servers to work on at once, a number from 1 to " +
                        std::to_string(kMaxParallel) + "\n";
        return parsed;
    }
    // The error is recorded and the function goes on; none of the later checks apply to policy, so
    // the result returns with it.
    if (invocation.command == "policy" && !readNumber(sessionId, invocation.sessionId)) {
        parsed.exitNow = true;
        parsed.exitCode = kBadInput;
        parsed.errors =
            std::string(kProgram) + ": the session number " + sessionId + " is not a number\n";
    }
    if ((invocation.command == "history" || invocation.command == "restore") && !entry.empty()) {
        int number = 0;
        // Entry numbers start at 1. An absent ENTRY leaves invocation.entry at 0, which history
        // reads as every entry.
        if (!readNumber(entry, number) || number < 1) {
            parsed.exitNow = true;
            parsed.exitCode = kBadInput;
            parsed.errors = std::string(kProgram) + ": the entry " + entry +
                            " is not an entry's number; history lists them\n";
            return parsed;
        }
        invocation.entry = number;
    }
    if (invocation.command == "set") {
        std::string why;
        // The set options are read only when set is the command. readSetRequest fills
        // invocation.set directly, where CLI11 has already stored dryRun and restart.
        if (!readSetRequest(word, flags, compression, debug, fonts, invocation.set, why)) {
            parsed.exitNow = true;
            parsed.exitCode = kBadInput;
            parsed.errors = std::string(kProgram) + ": " + why + "\n";
        }
    }
    return parsed;
}

}  // namespace ombrel::printctl
