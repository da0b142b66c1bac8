#pragma once
// DOS file names: the upper-case CP850 form that comparisons use, the characters DOS forbids,
// wildcards, and the 8.3 short names given to host names that DOS could not spell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drives {

// a–z and CP850's accented small letters to their capitals, as DOS folds names.
char UpperDosChar(char c);
std::string UpperDos(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The other way, as dir /L shows names.
std::string LowerDos(std::string_view text);

// A character that can't appear in a DOS name (wildcards excluded: see IsWildcardChar).
bool IsForbiddenNameChar(char c);
inline bool IsWildcardChar(char c) { return c == '*' || c == '?'; }
bool HasWildcards(std::string_view name);
// CON, PRN, AUX, NUL, COM1–4, LPT1–3, with or without an extension.
bool IsReservedDeviceName(std::string_view name);
// A name a file may be given: not empty, no forbidden or wildcard characters, no device name.
bool IsValidDosName(std::string_view name);
// Whether `name` is a valid 8.3 name already (at most 8 + 3 characters, one dot at most).
bool FitsEightThree(std::string_view name);

// The name DOS makes of a name typed: upper case, the part before the dot cut to 8 characters
// and the extension to 3 ("verylongname.text" → "VERYLONG.TEX"); a pattern ending in a dot
// ("*.") keeps it, since it asks for names without an extension. Nothing for a name DOS can't
// spell: a second dot, or nothing before the dot.
std::optional<std::string> MakeEightThree(std::string_view typed);

// DOS matching of a pattern such as "*.TXT" or "INF?.*" against a name, both split at the last
// dot into base and extension: "*" takes the rest of its part, "?" one character or none.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
// "*.*" and "*" and "????????.???" match every name.
bool MatchesEverything(std::string_view pattern);

// The name a rename pattern gives: "*.BAK" with "INFORME.TXT" → "INFORME.BAK"; "?" takes the
// old name's character at its place.
std::string ApplyRenamePattern(std::string_view pattern, std::string_view old_name);

// Host names are UTF-8; inside the programs they are CP850.
std::string HostNameToDos(std::string_view host_name);
std::string DosNameToHost(std::string_view dos_name);

// The DOS name a host entry goes by when no other entry claims it first: the upper-case CP850
// form of its host name, when that is a valid 8.3 name. Nothing for names that need a "~N".
std::optional<std::string> OwnDosName(std::string_view host_name);

// The DOS names of a folder's host entries, in the same order: a host name whose own DOS name
// no entry before it in host-name order has keeps it; the others get "BASE~N.EXT", and every
// such name holds a "~".
std::vector<std::string> AssignDosNames(const std::vector<std::string>& host_names);

}  // namespace drives
