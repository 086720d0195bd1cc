/*
 * Wraps the system's file calls so that, during a journal action, a copy, delete or line write is
 * first recorded with the file's state before and after it, and is made only once that record is
 * in. FileValue takes a file's state as its joined lines or as a size and date note, and KeptLines
 * splits kept lines back apart. changeOf names the file and the machine a share path points to.
 * recordThenWrite forgets the record when the write fails.
 */
#include "journal/JournaledFiles.h"

#include "journal/EntryText.h"

namespace ombrel::journal {

using core::ChangeKind;
using core::JournalChange;
using core::JournalValue;

namespace {

constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::vector<std::string> KeptLines(const JournalValue& value) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CR LF, stepping past its two characters; a tail without CR LF becomes the last
    // line, so "a\r\nb" gives {a, b} and empty data gives no lines.
    while (start < value.data.size()) {
        const std::size_t end = value.data.find(kLineEnd, start);
        if (end == std::string::npos) {
            lines.push_back(value.data.substr(start));
            break;
        }
        lines.push_back(value.data.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

JournalChange JournaledFiles::changeOf(std::string_view path) const {
    JournalChange change;
    change.kind = ChangeKind::File;
    change.key = std::string(path);
    // A share path names its server: \\SRV1\C$\...; any other path is the local machine's.
    if (path.size() > 2 && path.substr(0, 2) == "\\\\") {
        const std::size_t end = path.find('\\', 2);
        change.machine = std::string(path.substr(2, end == std::string_view::npos ? end : end - 2));
    }
    change.server = change.machine.empty() ? localName_ : change.machine;
    return change;
}

JournalValue FileValue(platform::System& system, std::string_view path, bool keepLines) {
    JournalValue value;
    std::uint64_t size = 0;
    if (!system.getFileSize(path, size)) {
        return value;  // absent
    }
    value.present = true;
    std::vector<std::string> lines;
    // Lines are kept only when asked for, when the size is within kKeptBytes and when the read
    // succeeds; otherwise kept is false and the note reads like "2048 bytes, modified ...".
    if (keepLines && size <= kKeptBytes && system.readLines(path, lines, kKeptBytes)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            value.data += (i == 0 ? "" : kLineEnd) + lines[i];
        }
        return value;
    }
    std::int64_t modified = 0;
    value.kept = false;
    value.note = std::to_string(size) + " bytes" +
                 (system.getFileTime(path, modified) ? ", modified " + FormatTime(modified) : "");
    return value;
}

bool JournaledFiles::recordThenWrite(const JournalChange& change,
                                     const std::function<bool()>& write) {
    const std::int64_t id = journal_.record(change);
    if (id == 0) {
        return false;
    }
    const bool written = write();
    if (!written) {
        journal_.forget(id);
    }
    return written;
}

bool JournaledFiles::copyFile(std::string_view source, std::string_view destination,
                              bool failIfExists) {
    const auto write = [&] { return system_.copyFile(source, destination, failIfExists); };
    if (!journal_.inAction()) {
        return write();
    }
    JournalChange change = changeOf(destination);
    // For a copy, both sides are noted by size and date only, never by their lines.
    change.before = FileValue(system_, destination, false);
    change.after = FileValue(system_, source, false);
    return recordThenWrite(change, write);
}

bool JournaledFiles::deleteFile(std::string_view path) {
    const auto write = [&] { return system_.deleteFile(path); };
    if (!journal_.inAction()) {
        return write();
    }
    JournalChange change = changeOf(path);
    change.before = FileValue(system_, path, false);
    // Deleting a file that is not there records nothing; the delete then succeeds or fails as the
    // system decides.
    return change.before.present ? recordThenWrite(change, write) : write();
}

bool JournaledFiles::writeLines(std::string_view path, const std::vector<std::string>& lines) {
    const auto write = [&] { return system_.writeLines(path, lines); };
    if (!journal_.inAction()) {
        return write();
    }
    JournalChange change = changeOf(path);
    change.before = FileValue(system_, path);
    change.after.present = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        change.after.data += (i == 0 ? "" : kLineEnd) + lines[i];
    }
    if (change.before == change.after) {
        return write();  // the file is written as it was: no change
    }
    return recordThenWrite(change, write);
}

}  // namespace ombrel::journal
