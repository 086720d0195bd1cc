#pragma once
// A server's printing settings as the window reads them, and as the command line shows them:
// the flag word with the names of its boxes, the other values in their text form, the
// component files.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagnostics/FileInformation.h"
#include "diagnostics/SettingRows.h"
#include "printctl/Session.h"
#include "settings/ServerSettings.h"

namespace ombrel::printctl {

using settings::ServerValues;

// Every value a save writes, "Driver List" included, for set, import and export. show and
// diff leave the list out, which spares each server its round trips.
ServerValues ReadSavedValues(Session& session);

// Everything show tells of one server, as JSON and with the files as examined; troubled when
// the read raised a warning or an error.
struct ServerReport {
    nlohmann::json json;
    diagnostics::ServerReading reading;
    bool troubled = false;
};
// Without withFiles, the report has no "files" and no "duplicate".
ServerReport ReadServer(Session& session, const std::string& server, bool withFiles = true);

// The fields of show and diff: the registry's value names.
nlohmann::json ValuesJson(const ServerValues& values);
nlohmann::json FilesJson(const diagnostics::ComponentInventory& inventory);

// One indented line of a server's block in the tables of show and files.
void PrintRow(std::ostream& out, const std::string& name, const std::string& value);
// The files' lines as the window's labels caption them, and the duplicate ombprn.dll.
void PrintFiles(std::ostream& out, const diagnostics::ComponentInventory& inventory);

}  // namespace ombrel::printctl
