#pragma once

#include <string>
#include <string_view>

#include "generation/BigCount.h"

namespace gen {

struct LetterPlan;

// Russian spelling on Windows-1251 bytes, capitals counting as their small
// letters: a run of the 33 Russian letters (what stands between other
// characters or the ends of the text) holds no pair of neighbours that no
// word form of a Russian dictionary holds, and neither starts nor ends with
// a letter no word form starts or ends with. The pairs come from
// scripts/pronounce-tables; they cover the school rules (жы, шы, чя, щя, чю,
// щю, ъ only before е ё ю я, ы, ъ and ь never first) and more (чы, жя, ьы, йй,
// й after a consonant).
bool keepsRussianSpelling(std::string_view text);

// Whether Russian letter index `after` may follow `before` (indexes as
// generation/Letters.h numbers them, 0 for the edges of a run).
bool russianPairAllowed(int before, int after);

// The rule table, as Windows-1251 letters: those that never start a run, that
// never end one, and those that never follow `letter` (a small Russian letter).
std::string neverFirst();
std::string neverLast();
std::string neverAfter(char letter);

// Letter mode: how many distinct nicks of the plan keep to those rules; with
// oneScript, only those that do not mix Latin and Russian letters either.
BigCount spelledNicks(const LetterPlan& plan, bool oneScript);

}  // namespace gen
