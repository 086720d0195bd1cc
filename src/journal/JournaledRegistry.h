#pragma once
// A registry that records in the journal of changes what each write overwrites or deletes,
// before it writes: the value with its type, or that it was absent; for a deleted key, each of
// its values; each key a create makes. Outside an action it only passes the calls on. A change
// that cannot be recorded is not made: the write fails with ERROR_WRITE_FAULT.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ChangeJournal.h"
#include "platform/Registry.h"

namespace ombrel::journal {

class JournaledRegistry : public platform::Registry {
  public:
    // localName names the local machine in the journal.
    JournaledRegistry(platform::Registry& registry, core::ChangeJournal& journal,
                      std::string localName)
        : registry_(registry), journal_(journal), localName_(std::move(localName)) {}

    platform::LONG connectRegistry(std::string_view machine, platform::HKEY root,
                                   platform::HKEY& result) override;
    platform::LONG createKey(platform::HKEY key, std::string_view subKey, platform::DWORD access,
                             platform::HKEY& result) override;
    platform::LONG openKey(platform::HKEY key, std::string_view subKey, platform::DWORD access,
                           platform::HKEY& result) override;
    platform::LONG queryValue(platform::HKEY key, std::string_view name, platform::DWORD* type,
                              platform::BYTE* data, platform::DWORD* size) override {
        return registry_.queryValue(key, name, type, data, size);
    }
    platform::LONG setValue(platform::HKEY key, std::string_view name, platform::DWORD type,
                            const platform::BYTE* data, platform::DWORD size) override;
    platform::LONG deleteValue(platform::HKEY key, std::string_view name) override;
    platform::LONG deleteKey(platform::HKEY key, std::string_view subKey) override;
    platform::LONG enumKey(platform::HKEY key, platform::DWORD index, char* name,
                           platform::DWORD* nameLength) override {
        return registry_.enumKey(key, index, name, nameLength);
    }
    platform::LONG enumValue(platform::HKEY key, platform::DWORD index, char* name,
                             platform::DWORD* nameLength, platform::DWORD* type,
                             platform::DWORD* dataSize) override {
        return registry_.enumValue(key, index, name, nameLength, type, dataSize);
    }
    platform::LONG flushKey(platform::HKEY key) override { return registry_.flushKey(key); }
    platform::LONG closeKey(platform::HKEY key) override;

  private:
    // Where a handle leads: the machine as it was reached, the hive and the key's path.
    struct Where {
        std::string machine;
        platform::HKEY root = 0;
        std::string path;
        platform::DWORD access = 0;
    };
    Where whereOf(platform::HKEY key) const;
    // Keeps where a key opened or created under key leads; answers error.
    platform::LONG opened(platform::LONG error, platform::HKEY key, std::string_view subKey,
                          platform::DWORD access, platform::HKEY result);
    core::JournalChange changeAt(const Where& where, core::ChangeKind kind) const;
    // Records each key that creating subKey under key makes; ERROR_WRITE_FAULT, with nothing
    // recorded, when the journal cannot record one.
    platform::LONG recordCreatedKeys(platform::HKEY key, std::string_view subKey,
                                     std::vector<std::int64_t>& recorded);
    // The value as it is now; absent when it cannot be read.
    core::JournalValue current(platform::HKEY key, const Where& where, std::string_view name);
    core::JournalValue currentThrough(platform::HKEY readable, std::string_view name);
    platform::LONG writeRecorded(const core::JournalChange& change,
                                 const std::function<platform::LONG()>& write);

    platform::Registry& registry_;
    core::ChangeJournal& journal_;
    const std::string localName_;
    std::map<platform::HKEY, Where> handles_;
    // The keys seen to exist, so that a save writing several values into one key looks for it
    // once: each look is a round trip to the server.
    std::set<std::string> knownKeys_;
    static std::string keyId(const Where& where);
};

}  // namespace ombrel::journal
