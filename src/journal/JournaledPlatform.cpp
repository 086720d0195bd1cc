/*
 * Builds the journaled platform: the registry, the files and the farm library are wrapped so their
 * writes are recorded, and platform() hands out the inner platform with those three swapped in and
 * the rest unchanged.
 */
#include "journal/JournaledPlatform.h"

#include "platform/CodePage.h"

namespace ombrel::journal {

JournaledPlatform::JournaledPlatform(platform::Platform inner, core::ChangeJournal& journal)
    : inner_(inner),
      registry_(inner.registry, journal, inner.system.environmentVariable("computername")),
      files_(inner.system, journal, inner.system.environmentVariable("computername")),
      farm_(inner.farm, journal) {}

platform::Platform JournaledPlatform::platform() {
    return platform::Platform{registry_,       inner_.services, inner_.eventLog,
                              inner_.messages, inner_.spooler,  inner_.icmp,
                              files_,          inner_.shell,    farm_};
}

std::string JournalUser(platform::System& system) {
    return platform::fromAnsi(system.environmentVariable("username"));
}

}  // namespace ombrel::journal
