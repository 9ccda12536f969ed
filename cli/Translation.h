#pragma once

#include <string>
#include <string_view>

#include "formats/Language.h"

// Marks a text for the translation catalogue where it is defined, to be
// translated with tr() where it is shown.
#define N_(text) text

namespace cli {

// Chooses the tool's language from the user's first named one (LANGUAGE,
// then the first of LC_ALL, LC_MESSAGES and LANG that is set): Russian has
// a translation, English is the tool's own, others are passed over. Needs no
// generated system locale. The catalogue is looked for beside the program,
// in ../share/locale, which is the build tree's and the installed one alike;
// a missing or damaged catalogue leaves the tool in English.
void chooseLanguage();

formats::Language language();

// Whether the compiled catalogue at path is one gettext can read safely: a
// regular file whose header, tables and texts lie within it, and whose
// plural formula works (pluralFormsUsable).
bool catalogueUsable(const std::string& path);

// Whether a catalogue's header names how many forms a plural text has and a
// formula that gives one of them for every n from 0 to PluralCheckedUpTo,
// without dividing by zero: a formula gettext would trip over leaves the
// tool in English.
inline constexpr unsigned PluralCheckedUpTo = 1000;
bool pluralFormsUsable(std::string_view header);

// A UTF-8 text in the character set of the user's locale: UTF-8 as it is,
// KOI8-R, or ASCII with Russian letters transliterated (the C locale). Every
// message and help text passes through it on its way out.
std::string forTerminal(std::string_view utf8);

// The text in the chosen language (UTF-8).
const char* tr(const char* text);

// The form of a text for the number n: "1 nick", "3 nicks" in English, and
// the three forms of Russian.
const char* trn(const char* one, const char* many, unsigned long n);

}  // namespace cli
