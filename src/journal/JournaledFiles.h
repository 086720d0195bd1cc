#pragma once
// The system's files with the tool's writes recorded in the journal of changes before they are
// made: a text file rewritten keeps its previous lines (up to kKeptBytes), a file copied over
// or deleted its size and date. Outside an action the calls only pass on; a change that cannot
// be recorded is not made.

#include <cstdint>
#include <functional>
#include <string>

#include "core/ChangeJournal.h"
#include "platform/System.h"

namespace ombrel::journal {

// The largest file whose previous content the journal keeps.
inline constexpr std::uint64_t kKeptBytes = 1024 * 1024;

class JournaledFiles : public platform::System {
  public:
    JournaledFiles(platform::System& system, core::ChangeJournal& journal, std::string localName)
        : system_(system), journal_(journal), localName_(std::move(localName)) {}

    bool copyFile(std::string_view source, std::string_view destination,
                  bool failIfExists) override;
    bool deleteFile(std::string_view path) override;
    bool writeLines(std::string_view path, const std::vector<std::string>& lines) override;

    bool getVersionEx(platform::OsVersionInfo& info) override { return system_.getVersionEx(info); }
    void outputDebugString(std::string_view text) override { system_.outputDebugString(text); }
    platform::DWORD getLastError() override { return system_.getLastError(); }
    std::string environmentVariable(std::string_view name) override {
        return system_.environmentVariable(name);
    }
    platform::DWORD expandEnvironmentStrings(std::string_view source, char* buffer,
                                             platform::DWORD size) override {
        return system_.expandEnvironmentStrings(source, buffer, size);
    }
    void sleep(platform::DWORD milliseconds) override { system_.sleep(milliseconds); }
    double launchProgram(std::string_view commandLine, int windowStyle) override {
        return system_.launchProgram(commandLine, windowStyle);
    }
    platform::DWORD getFileAttributes(std::string_view path) override {
        return system_.getFileAttributes(path);
    }
    bool getFileSize(std::string_view path, std::uint64_t& size) override {
        return system_.getFileSize(path, size);
    }
    bool getFileTime(std::string_view path, std::int64_t& modifiedUtc) override {
        return system_.getFileTime(path, modifiedUtc);
    }
    using platform::System::readLines;
    bool readLines(std::string_view path, std::vector<std::string>& lines,
                   std::uint64_t maxBytes) override {
        return system_.readLines(path, lines, maxBytes);
    }
    platform::DWORD getTimeZoneInformation(platform::TimeZoneInformation& info) override {
        return system_.getTimeZoneInformation(info);
    }

  private:
    core::JournalChange changeOf(std::string_view path) const;
    bool recordThenWrite(const core::JournalChange& change, const std::function<bool()>& write);

    platform::System& system_;
    core::ChangeJournal& journal_;
    const std::string localName_;
};

// A file as the journal keeps it: with keepLines, its lines joined by CR LF when it is a text
// file of at most kKeptBytes; else its size and date; absent when there is none.
core::JournalValue FileValue(platform::System& system, std::string_view path,
                             bool keepLines = true);

// The lines a kept file held, as writeLines takes them back.
std::vector<std::string> KeptLines(const core::JournalValue& value);

}  // namespace ombrel::journal
