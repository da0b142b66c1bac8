#include "drives/dos_names.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include "cp850/cp850.h"

namespace drives {

namespace {

// CP850 small letters to their capitals, found through Latin-1's case pairs (a small letter
// U+00E0–U+00FE but ÷ has its capital 0x20 below); ÿ and ı have no capital in CP850 and stay.
constexpr std::array<uint8_t, 256> kUpperTable = [] {
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[code] = uint8_t(code);
        if (code >= 'a' && code <= 'z') table[code] = uint8_t(code - 32);
        char32_t c = cp850::ToUnicode(uint8_t(code));
        if (code >= 128 && c >= 0xE0 && c <= 0xFE && c != 0xF7) {
            if (auto upper = cp850::FromUnicode(c - 0x20)) table[code] = *upper;
        }
    }
    return table;
}();

constexpr std::array<uint8_t, 256> kLowerTable = [] {
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 256; ++code) table[code] = uint8_t(code);
    for (int code = 0; code < 256; ++code)
        if (kUpperTable[code] != code) table[kUpperTable[code]] = uint8_t(code);
    return table;
}();

// The 11-character form DOS compares: base padded to 8, extension to 3, "*" filled with "?".
std::array<char, 11> ToFcbForm(std::string_view name, bool is_pattern) {
    std::array<char, 11> out;
    out.fill(' ');
    size_t dot = name.rfind('.');
    std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    auto fill = [&](std::string_view part, size_t start, size_t width) {
        for (size_t i = 0; i < width && i < part.size(); ++i) {
            if (is_pattern && part[i] == '*') {
                for (size_t j = i; j < width; ++j) out[start + j] = '?';
                return;
            }
            out[start + i] = UpperDosChar(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
}

std::string FromFcbForm(const std::array<char, 11>& form) {
    std::string base(form.begin(), form.begin() + 8);
    std::string ext(form.begin() + 8, form.end());
    auto trim = [](std::string& s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
    };
    trim(base);
    trim(ext);
    return ext.empty() ? base : base + "." + ext;
}

bool IsNameChar(char c) { return !IsForbiddenNameChar(c) && !IsWildcardChar(c) && c != '.'; }

// The characters of a host name part that may stand in a short name; others become "_".
std::string ShortPart(std::string_view part, size_t width) {
    std::string out;
    for (char c : part) {
        if (out.size() == width) break;
        if (c == ' ' || c == '.') continue;
        out += IsNameChar(c) ? UpperDosChar(c) : '_';
    }
    return out;
}

}  // namespace

char UpperDosChar(char c) { return char(kUpperTable[uint8_t(c)]); }

std::string UpperDos(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperDosChar(c);
    return out;
}

std::string LowerDos(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(kLowerTable[uint8_t(c)]);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperDosChar(x) == UpperDosChar(y);
           });
}

bool IsForbiddenNameChar(char c) {
    if (uint8_t(c) < 32) return true;
    return std::string_view(" \"+,/:;<=>[\\]|").find(c) != std::string_view::npos;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool IsReservedDeviceName(std::string_view name) {
    std::string base = UpperDos(name.substr(0, name.find('.')));
    static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",
                                                    "COM1", "COM2", "COM3", "COM4",
                                                    "LPT1", "LPT2", "LPT3", "CLOCK$"};
    return std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
}

bool IsValidDosName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return IsForbiddenNameChar(c) || IsWildcardChar(c); }))
        return false;
    return !IsReservedDeviceName(name);
}

bool FitsEightThree(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    return std::all_of(base.begin(), base.end(), IsNameChar) &&
           std::all_of(ext.begin(), ext.end(), IsNameChar);
}

std::optional<std::string> MakeEightThree(std::string_view typed) {
    size_t dot = typed.find('.');
    std::string_view base = typed.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : typed.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
    std::string name = UpperDos(base.substr(0, 8));
    if (!ext.empty())
        name.append(".").append(UpperDos(ext.substr(0, 3)));
    else if (dot != std::string_view::npos && HasWildcards(base))
        name += '.';
    return name;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    std::array<char, 11> p = ToFcbForm(pattern, true);
    std::array<char, 11> n = ToFcbForm(name, false);
    for (size_t i = 0; i < 11; ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

bool MatchesEverything(std::string_view pattern) {
    std::array<char, 11> p = ToFcbForm(pattern, true);
    return std::all_of(p.begin(), p.end(), [](char c) { return c == '?'; });
}

std::string ApplyRenamePattern(std::string_view pattern, std::string_view old_name) {
    std::array<char, 11> p = ToFcbForm(pattern, true);
    std::array<char, 11> n = ToFcbForm(old_name, false);
    std::array<char, 11> out;
    for (size_t i = 0; i < 11; ++i) out[i] = p[i] == '?' ? n[i] : p[i];
    return FromFcbForm(out);
}

std::string HostNameToDos(std::string_view host_name) { return cp850::FromUtf8(host_name); }

std::string DosNameToHost(std::string_view dos_name) { return cp850::ToUtf8(dos_name); }

std::optional<std::string> OwnDosName(std::string_view host_name) {
    std::string upper = UpperDos(HostNameToDos(host_name));
    if (!FitsEightThree(upper) || IsReservedDeviceName(upper)) return std::nullopt;
    return upper;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names) {
    std::vector<size_t> order(host_names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return host_names[a] < host_names[b]; });

    std::vector<std::string> dos_names(host_names.size());
    // Names that DOS can spell keep their spelling first, so that a long name never takes
    // the short name of a file that already has it; of names spelt alike, the first in host
    // order keeps it. A sorted list of them, rather than a set, keeps a large folder's
    // naming small.
    std::vector<size_t> spelt;
    for (size_t i : order) {
        if (std::optional<std::string> own = OwnDosName(host_names[i])) {
            dos_names[i] = std::move(*own);
            spelt.push_back(i);
        }
    }
    std::stable_sort(spelt.begin(), spelt.end(),
                     [&](size_t a, size_t b) { return dos_names[a] < dos_names[b]; });
    size_t kept = 0;
    for (size_t i : spelt) {
        if (kept > 0 && dos_names[i] == dos_names[spelt[kept - 1]])
            dos_names[i].clear();
        else
            spelt[kept++] = i;
    }
    spelt.resize(kept);
    auto spelt_so = [&](const std::string& name) {
        auto found =
            std::lower_bound(spelt.begin(), spelt.end(), name,
                             [&](size_t a, const std::string& b) { return dos_names[a] < b; });
        return found != spelt.end() && dos_names[*found] == name;
    };
    std::set<std::string> made;  // the short names given so far
    for (size_t i : order) {
        if (!dos_names[i].empty()) continue;
        std::string dos = HostNameToDos(host_names[i]);
        size_t dot = dos.rfind('.');
        bool has_ext = dot != std::string::npos && dot > 0;
        std::string base =
            ShortPart(has_ext ? std::string_view(dos).substr(0, dot) : std::string_view(dos), 8);
        std::string ext = has_ext ? ShortPart(std::string_view(dos).substr(dot + 1), 3) : "";
        if (base.empty()) base.assign(1, '_');
        for (int n = 1;; ++n) {
            std::string tail(1, '~');
            tail += std::to_string(n);
            std::string candidate = base.substr(0, std::min(base.size(), 8 - tail.size())) + tail;
            if (!ext.empty()) candidate.append(".").append(ext);
            if (!spelt_so(candidate) && made.insert(candidate).second) {
                dos_names[i] = candidate;
                break;
            }
        }
    }
    return dos_names;
}

}  // namespace drives
