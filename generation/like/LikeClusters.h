#pragma once

#include <algorithm>
#include <string_view>

#include "generation/Alphabets.h"

namespace gen {

// Runs of consonants and of vowels, Latin and Russian letters alike, in
// either case, as the letter field sorts them. A soft or hard sign (ь, ъ)
// marks the consonant before it rather than sounding itself, so it neither
// adds to a run nor ends it; any other character ends both.
struct LetterRuns {
    int consonants = 0;
    int vowels = 0;
    // Whether a text must hold a vowel too.
    bool vowelNeeded = false;

    // The longest runs of the text.
    static LetterRuns of(std::string_view text)
    {
        LetterRuns longest;
        LetterRuns now;
        for (const char c : text) {
            now.step(letterClass(c));
            longest.consonants = std::max(longest.consonants, now.consonants);
            longest.vowels = std::max(longest.vowels, now.vowels);
        }
        return longest;
    }

    // The longer of each of two texts' runs.
    void widen(LetterRuns other)
    {
        consonants = std::max(consonants, other.consonants);
        vowels = std::max(vowels, other.vowels);
    }

    // Whether no run of the text is longer than these.
    bool hold(std::string_view text) const
    {
        LetterRuns now;
        for (const char c : text) {
            now.step(letterClass(c));
            if (now.consonants > consonants || now.vowels > vowels)
                return false;
        }
        return keepsVowel(text);
    }

    bool keepsVowel(std::string_view text) const { return !vowelNeeded || holdsVowel(text); }
    static bool holdsVowel(std::string_view text)
    {
        return std::any_of(text.begin(), text.end(), [](char c) { return letterClass(c) == LetterClass::Vowel; });
    }

private:
    void step(LetterClass c)
    {
        if (c == LetterClass::Sign)
            return;
        consonants = c == LetterClass::Consonant ? consonants + 1 : 0;
        vowels = c == LetterClass::Vowel ? vowels + 1 : 0;
    }
};

}  // namespace gen
