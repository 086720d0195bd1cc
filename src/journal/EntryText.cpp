/*
 * Turns journal entries and changes into readable text. Times are formatted under a lock, and
 * targets and setting names are chosen by change kind. Values are decoded by kind and registry
 * type into numbers, quoted text, bracketed items or hex, with stored ANSI bytes converted by
 * fromAnsi before they are shown.
 */
#include "journal/EntryText.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/CodePage.h"

namespace ombrel::journal {

using namespace ombrel::platform;
using core::ChangeKind;

namespace {

std::string rootName(HKEY root) {
    switch (root) {
        case HKEY_LOCAL_MACHINE:
            return "HKLM";
        case HKEY_CURRENT_USER:
            return "HKCU";
        case HKEY_USERS:
            return "HKU";
        default:
            return "HKEY(" + std::to_string(root) + ")";
    }
}

// The bytes up to their terminating zero.
std::string textOf(const std::string& data) {
    // When no zero is found, find returns npos and substr keeps the whole string.
    return fromAnsi(data.substr(0, data.find('\0')));
}

std::string itemsOf(const std::string& data) {
    std::string items;
    for (const std::string& item : MultiTextItems(data)) {
        items += (items.empty() ? "" : " | ") + fromAnsi(item);
    }
    return items;
}

std::string hexOf(const std::string& data) {
    std::string hex;
    char pair[4];
    for (const char byte : data) {
        // Each byte becomes two lowercase hex digits, so bytes 01 and AB give "hex: 01 ab", and no
        // bytes give "hex: ".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(byte));
        hex += (hex.empty() ? "" : " ") + std::string(pair);
    }
    return "hex: " + hex;
}

}  // namespace

std::vector<std::string> MultiTextItems(const std::string& data) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // Stops at the end of the data or at an empty item, the double zero that ends the list:
    // "a\0bc\0\0" gives "a" and "bc". A last item with no zero after it is still kept, because min
    // turns npos into the size.
    while (start < data.size() && data[start] != '\0') {
        const std::size_t end = std::min(data.find('\0', start), data.size());
        items.push_back(data.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string FormatTime(std::int64_t secondsSince1970) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    // std::localtime shares one result between threads; the workers of the command line
    // format times too.
    static std::mutex mutex;
    std::tm local{};
    {
        const std::lock_guard lock(mutex);
        // The shared result is copied into local while the lock is held, before another thread can
        // overwrite it.
        local = *std::localtime(&time);
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string EntrySummary(const core::JournalEntry& entry) {
    return entry.action + " of " + FormatTime(entry.at) + " by " + entry.user;
}

std::string DescribeTarget(const core::JournalChange& change) {
    if (change.kind == ChangeKind::File) {
        return fromAnsi(change.key);
    }
    if (change.kind == ChangeKind::FarmList) {
        return "farm library: " + change.key;
    }
    if (change.kind == ChangeKind::ControllerConfig) {
        return "Pellion Controller configuration, imported from " + fromAnsi(change.key);
    }
    // Only registry kinds reach this point, since file, farm-list and controller changes have
    // returned above.
    const std::string key = rootName(change.root) + "\\" + fromAnsi(change.key);
    if (change.kind == ChangeKind::Key) {
        return key + " (key)";
    }
    return key + "\\" + fromAnsi(change.name);
}

std::string DescribeSetting(const core::JournalChange& change) {
    switch (change.kind) {
        case ChangeKind::Key:
            return "(key)";
        case ChangeKind::File:
            // With no backslash, find_last_of returns npos and npos + 1 wraps to 0, so the whole
            // key becomes the name.
            return fromAnsi(change.key.substr(change.key.find_last_of('\\') + 1));
        case ChangeKind::FarmList:
            return "Printer Driver Compatibility List";
        case ChangeKind::ControllerConfig:
            return "Pellion Controller configuration";
        default:
            return fromAnsi(change.name);
    }
}

std::string DescribeValue(const core::JournalChange& change, const core::JournalValue& value) {
    if (!value.present) {
        return "(absent)";
    }
    if (change.kind == ChangeKind::Key) {
        return "(present)";
    }
    // Checked before the File and ControllerConfig case below, so a kept controller configuration
    // that has a note shows both the note and the size.
    if (change.kind == ChangeKind::ControllerConfig && value.kept && !value.note.empty()) {
        return value.note + " (" + std::to_string(value.data.size()) + " bytes)";
    }
    if (change.kind == ChangeKind::File || change.kind == ChangeKind::ControllerConfig) {
        return value.kept ? std::to_string(value.data.size()) + " bytes" : value.note;
    }
    switch (value.type) {
        case REG_DWORD:
            if (value.data.size() == 4) {
                std::uint32_t number = 0;
                // The bytes are read as little-endian, with index 0 the lowest, so 2c 01 00 00
                // gives 300. Any size other than four falls back to hex.
                for (int i = 3; i >= 0; --i) {
                    number = (number << 8) | static_cast<unsigned char>(value.data[i]);
                }
                return std::to_string(number);
            }
            return hexOf(value.data);
        case REG_SZ:
        case REG_EXPAND_SZ:
            return "\"" + textOf(value.data) + "\"";
        case REG_MULTI_SZ:
            return "[" + itemsOf(value.data) + "]";
        default:
            return hexOf(value.data);
    }
}

}  // namespace ombrel::journal
