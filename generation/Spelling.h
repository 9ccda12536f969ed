#pragma once

#include <string_view>

#include "generation/BigCount.h"

namespace gen {

struct LetterPlan;

// The basic rules of Russian spelling, on Windows-1251 bytes, capitals
// counting as their small letters. A run of Russian letters is what stands
// between other characters (Latin letters, digits, punctuation) or the ends
// of the text; in every run:
//   - ъ, ь and ы never begin it;
//   - ъ and ь never follow a vowel, й, ъ or ь;
//   - ъ stands only before е, ё, ю or я;
//   - й never stands between two consonants (б в г д ж з к л м н п р с т ф х
//     ц ч ш щ);
//   - never жы, шы, чя, щя, чю, щю.
bool keepsRussianSpelling(std::string_view text);

// Letter mode: how many distinct nicks of the plan keep to those rules; with
// oneScript, only those that do not mix Latin and Russian letters either.
BigCount spelledNicks(const LetterPlan& plan, bool oneScript);

}  // namespace gen
