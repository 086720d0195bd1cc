/*
 * Holds the table of known bits of the DefaultPrnFlags word, and the helpers that convert, name,
 * check, build and decode that word. The word travels as a double whose top bit counts as negative
 * 2^31, so flagWordToInt32 folds any double into the 32-bit pattern before FlagHex, FlagDecimal
 * and the naming functions use it. generateFlagWord builds a word from box states in kEncodeOrder,
 * and decodeFlagWord walks kDecodeOrder; both report each step through a trace sink. Both look up
 * each entry with findFlagBit and use its result without a check, so every name in the two orders
 * must be a box of kBits.
 */
#include "settings/FlagWord.h"

#include <cmath>

#include "platform/AsciiText.h"

namespace ombrel::settings {

namespace {

// Group labels shared by several rows of kBits, so each group's text is written once.
constexpr const char* kUpd = "  UPD and Universal Printer  ";
constexpr const char* kSession = "Session Printers   ";
constexpr const char* kMisc = "Miscellaneous ";
constexpr const char* kPorts = "Client ports  ";

// The OUPD decode line carries the masked word before its label and nothing after it, like
// every other line; the bit itself is plain from the label.
const std::array<FlagBit, kFlagBitCount> kBits{{
    {"OUPD", 0x20, "Ombrel Universal Printer", kUpd, "GenerateDefaultPrnFlags  OUPD ", false,
     " OUPD ?", DecodeTail::None},
    {"NoLPT", 0x40, "Don't map LPT ports", kPorts, "GenerateDefaultPrnFlags NoLPT ", false,
     " no LPT ?", DecodeTail::Decimal},
    {"OverwriteTSDefault", 0x80, "Overwrite Terminal Server default values", kMisc,
     "GenerateDefaultPrnFlags OverwriteTSDefault ", false, " OverwriteTSDefault ?",
     DecodeTail::Decimal},
    {"CPRetention", 0x3000, "Disable client printers properties retention", kMisc,
     "GenerateDefaultPrnFlags Disable print properties retention ", false,
     " disable properties retention ? ", DecodeTail::Decimal},
    {"admin_manage", 0x4000, "Admin can manage all printers", kMisc,
     "GenerateDefaultPrnFlags admin_manage ", false, " admin_manage ? ", DecodeTail::Decimal},
    {"PreviewOnClient", 0x8000, "Force Preview on Client (all UPD printers)", kUpd,
     "GenerateDefaultPrnFlags PreviewOnClient ", true, " PreviewOnClient? ", DecodeTail::Decimal},
    {"Preview4OUP", 0x10000, "Force Preview on Client (OUP only)", kUpd, nullptr, false,
     " Preview4OUP? ", DecodeTail::Hex},
    {"AutoNetPrinters", 0x400000, "AutoConnect Network Printers", kSession,
     "GenerateDefaultPrnFlags AutoNetPrinters ", false, " AutoNetPrinters? ", DecodeTail::Decimal},
    {"DiscNetPrinters", 0x800000, "Disconnect Network Printers", kSession,
     "GenerateDefaultPrnFlags DiscNetPrinters ", true, " discnetprinter? ", DecodeTail::Decimal},
    {"CreateAllPorts", 0x1000000, "Create standard and legacy ports", kPorts,
     "GenerateDefaultPrnFlags CreateAllPorts ", false, " createall ports ? ", DecodeTail::Decimal},
    {"CreatePorts", 0x2000000, "Create ports for autocreated printers only", kPorts,
     "GenerateDefaultPrnFlags CreatePorts ", false, " createports? ", DecodeTail::Decimal},
    {"NoPortDelete", 0x4000000, "Don't delete client printer ports", kPorts,
     "GenerateDefaultPrnFlags NoPortDelete ", false, " noportdelete? ", DecodeTail::Decimal},
    {"LoggingDisabled", 0x8000000, "Do not log autocreation failure", kMisc,
     "GenerateDefaultPrnFlags LoggingDisabled ", true, " no logging ? ", DecodeTail::Decimal},
    {"NoUPDFallback", 0x10000000, "No UPD fallback for disallowed drivers", kUpd,
     "GenerateDefaultPrnFlags NoUPDFallback ", false, " NoUPDFallback? ", DecodeTail::Decimal},
    {"User_manage", 0x20000000, "User can manage all his printers", kMisc,
     "GenerateDefaultPrnFlags User_manage ", false, " User_manage ? ", DecodeTail::Decimal},
    {"retainedprinters", 0x80000000, "Disabled Retained Printers", kSession, nullptr, false,
     " DisableRetainedPrinters? ", DecodeTail::Hex},
}};

// Order in which generateFlagWord adds the bits and writes its trace lines; it names each of the
// 16 boxes of kBits exactly once.
const std::array<const char*, kFlagBitCount> kEncodeOrder{"OUPD",
                                                          "admin_manage",
                                                          "User_manage",
                                                          "NoUPDFallback",
                                                          "PreviewOnClient",
                                                          "AutoNetPrinters",
                                                          "DiscNetPrinters",
                                                          "CreateAllPorts",
                                                          "CreatePorts",
                                                          "NoPortDelete",
                                                          "NoLPT",
                                                          "OverwriteTSDefault",
                                                          "CPRetention",
                                                          "LoggingDisabled",
                                                          "retainedprinters",
                                                          "Preview4OUP"};

// Order of decodeFlagWord's trace lines and ticks, which differs from the encode order; it too
// names each box of kBits exactly once.
const std::array<const char*, kFlagBitCount> kDecodeOrder{
    "OUPD",        "admin_manage",       "CPRetention",     "User_manage",     "LoggingDisabled",
    "NoLPT",       "OverwriteTSDefault", "AutoNetPrinters", "DiscNetPrinters", "CreateAllPorts",
    "CreatePorts", "NoPortDelete",       "NoUPDFallback",   "PreviewOnClient", "retainedprinters",
    "Preview4OUP"};

// The magnitude of the top bit, which the double form of the word counts as negative.
constexpr double kTwoTo31 = 2147483648.0;

// Uppercase hex without leading zeros; the do loop makes 0 come out as "0" rather than as an empty
// string.
std::string hexDigits(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

// Only the top bit maps to a negative value, as in a signed 32-bit word: retainedprinters
// contributes -2147483648, and every other bit contributes its mask.
double FlagBit::value() const {
    return mask == 0x80000000u ? -kTwoTo31 : static_cast<double>(mask);
}

const std::array<FlagBit, kFlagBitCount>& flagBits() {
    return kBits;
}

// Linear search by box name; an unknown name gives nullptr.
const FlagBit* findFlagBit(std::string_view box) {
    for (const FlagBit& bit : kBits) {
        if (box == bit.box) {
            return &bit;
        }
    }
    return nullptr;
}

const std::array<const char*, kFlagBitCount>& encodeOrder() {
    return kEncodeOrder;
}

const std::array<const char*, kFlagBitCount>& decodeOrder() {
    return kDecodeOrder;
}

// NaN and infinities give 0. Any other value is rounded to an integer, reduced modulo 2^32 keeping
// its sign, and its low 32 bits are taken. For example, 4294967301.0 gives 5, and -1.0 becomes
// int64 -1, whose low bits 0xFFFFFFFF read back as -1.
std::int32_t flagWordToInt32(double word) {
    if (!std::isfinite(word)) {
        return 0;
    }
    const double wrapped = std::fmod(std::nearbyint(word), 4294967296.0);
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
    return static_cast<std::int32_t>(bits);
}

// For example, -1.0 gives FFFFFFFF and 32.0 gives 20.
std::string FlagHex(double word) {
    return hexDigits(static_cast<std::uint32_t>(flagWordToInt32(word)));
}

// Decimal of the signed pattern, so a word with the top bit set prints as negative.
std::string FlagDecimal(double word) {
    return std::to_string(flagWordToInt32(word));
}

// The change in the word's value when a box goes to newState: +value for 1, -value for 0, and
// nothing for any other state. For retainedprinters turning on, that is -2147483648.
double flagDelta(const FlagBit& bit, int newState) {
    switch (newState) {
        case 1:
            return bit.value();
        case 0:
            return -bit.value();
        default:
            return 0;
    }
}

// Skips spaces, tabs and newlines anywhere, and skips leading zeros; the first other character
// ends the parse. An empty or all-zero text succeeds with 0. For example, "0080000000" gives
// 0x80000000, returned as the int32 -2147483648.
HexReading readHexFlag(std::string_view text) {
    std::uint64_t value = 0;
    int significant = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            continue;
        }
        const int digit = platform::hexDigitValue(c);
        if (digit < 0) {
            break;
        }
        if (significant == 0 && digit == 0) {
            continue;
        }
        // Leading zeros do not count toward the eight, so zero-padded text still fits; a ninth
        // significant digit refuses the whole text.
        if (++significant > 8) {
            return {false, 0};
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return {true, static_cast<std::int32_t>(static_cast<std::uint32_t>(value))};
}

// The one combination checked here is Preview4OUP set without OUPD; an empty result means the word
// is allowed. For example, 0x10000 is refused and 0x10020 is not.
std::string interlockRefusal(std::uint32_t word) {
    const FlagBit& preview = *findFlagBit("Preview4OUP");
    const FlagBit& oupd = *findFlagBit("OUPD");
    if ((word & preview.mask) != 0 && (word & oupd.mask) == 0) {
        return std::string("Preview4OUP (\"") + preview.caption + "\") needs OUPD (\"" +
               oupd.caption + "\")";
    }
    return "";
}

// CPRetention's mask spans two bits, and both count as known.
std::uint32_t unknownBits(std::uint32_t word) {
    std::uint32_t known = 0;
    for (const FlagBit& bit : kBits) {
        known |= bit.mask;
    }
    return word & ~known;
}

// Names come in kBits table order, not encode or decode order; a multi-bit mask such as
// CPRetention's is named when any one of its bits is set.
std::vector<std::string> FlagNames(std::uint32_t word) {
    std::vector<std::string> names;
    for (const FlagBit& bit : kBits) {
        if ((word & bit.mask) != 0) {
            names.emplace_back(bit.box);
        }
    }
    return names;
}

// Each unknown bit is listed on its own in hex, lowest first; for example, word 0x3 gives "1" and
// "2".
std::vector<std::string> UnknownBitNames(std::uint32_t word) {
    const std::uint32_t unknown = unknownBits(word);
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t bit = 1u << i;
        if ((unknown & bit) != 0) {
            names.push_back(FlagHex(static_cast<std::int32_t>(bit)));
        }
    }
    return names;
}

// Sums bit.value() for every box whose state is exactly 1, in kEncodeOrder, so with
// retainedprinters on the sum goes negative. A trace line follows a bit only when its entry has an
// encodeLabel; Preview4OUP and retainedprinters have none and leave no line.
double generateFlagWord(const std::function<int(std::string_view box)>& stateOf,
                        const TraceSink& trace) {
    double word = 0;
    trace("----------------------------------------");
    trace("GenerateDefaultPrnFlags");
    trace("   ");
    trace("Start GenerateDefaultPrnFlags  " + FlagHex(word));
    for (const char* box : kEncodeOrder) {
        const FlagBit& bit = *findFlagBit(box);
        if (stateOf(box) == 1) {
            word += bit.value();
        }
        if (bit.encodeLabel != nullptr) {
            std::string line = bit.encodeLabel;
            // Some labels also carry the bit's mask in decimal before the running hex word;
            // PreviewOnClient's line, for example, shows 32768.
            if (bit.encodeShowsBit) {
                line += std::to_string(bit.mask) + " ";
            }
            trace(line + FlagHex(word));
        }
    }
    // With only OUPD and retainedprinters on, this line shows 80000020 and dec : -2147483616.
    trace("Returned DefaultPrnFlags to store in registry " + FlagHex(word) +
          " dec : " + FlagDecimal(word));
    return word;
}

// For each box in kDecodeOrder, traces the masked value in signed decimal, then its label and,
// according to decodeTail, the mask in decimal or hex. It then ticks the box if any of that box's
// bits is set. The retainedprinters line therefore starts with -2147483648 when that bit is set,
// and CPRetention ticks even with only one of its two bits set.
void decodeFlagWord(std::int32_t flags, const TraceSink& trace,
                    const std::function<void(std::string_view box)>& tick) {
    for (const char* box : kDecodeOrder) {
        const FlagBit& bit = *findFlagBit(box);
        const auto masked = static_cast<std::int32_t>(static_cast<std::uint32_t>(flags) & bit.mask);
        std::string line = std::to_string(masked) + bit.decodeLabel;
        if (bit.decodeTail == DecodeTail::Decimal) {
            line += std::to_string(bit.mask);
        } else if (bit.decodeTail == DecodeTail::Hex) {
            line += hexDigits(bit.mask);
        }
        trace(line);
        if (masked != 0) {
            tick(box);
        }
    }
}

}  // namespace ombrel::settings
