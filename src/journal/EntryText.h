#pragma once
// The journal of changes as people read it, in the window's history and on the command line.

#include <string>
#include <vector>

#include "core/ChangeJournal.h"

namespace ombrel::journal {

// The items of a REG_MULTI_SZ's bytes (the farm's lists are kept so too), up to the empty one
// that ends them.
std::vector<std::string> MultiTextItems(const std::string& data);
// Local time as "2026-12-11 14:02:03".
std::string FormatTime(std::int64_t secondsSince1970);
// "Save of 2026-12-11 14:02:03 by alice".
std::string EntrySummary(const core::JournalEntry& entry);
// Where a change lands: "HKLM\Software\Ombrel\Print\DefaultPrnFlags", "HKLM\...\Key (key)" for
// a key itself, a file's path, "farm library: CompatiblePrinterDrivers" for a list of the farm,
// "Pellion Controller configuration, imported from PATH" for the controller's.
std::string DescribeTarget(const core::JournalChange& change);
// What a change changed, in short: the value's name, "(key)" for a key itself, a file's name,
// "Printer Driver Compatibility List" for the farm's exclusion list, "Pellion Controller
// configuration".
std::string DescribeSetting(const core::JournalChange& change);
// One side of a change: "(absent)", a number, a text, items, bytes in hexadecimal; for a key
// "(present)"; for a file its size, or the note kept instead of its bytes; for the controller's
// configuration the word it holds and its size.
std::string DescribeValue(const core::JournalChange& change, const core::JournalValue& value);

}  // namespace ombrel::journal
