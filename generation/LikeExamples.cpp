/*
 * Collects example lines into one string and builds a hash set that tells whether a candidate
 * repeats one of them, whatever its case. LikeExamples gathers the lines first; ExampleSet::build
 * then folds them, drops duplicates and fills the slots and the filter. A lookup folds and hashes
 * the candidate the same way, asks the filter, and probes the slots only if both filter bits are
 * set.
 */
#include "LikeExamples.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "Case.h"
#include "TextFile.h"

namespace gen {
namespace {

// The hash of a folded text, eight bytes at a time.
std::uint64_t hashOf(std::string_view text)
{
    // Starting from the length separates texts that differ only in trailing zero bytes, which load
    // the same padded word.
    std::uint64_t hash = text.size();
    for (std::size_t at = 0; at < text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
        hash = std::rotl((hash ^ word) * 0x9E3779B97F4A7C15ull, 29);
    }
    return hash * 0xBF58476D1CE4E5B9ull;
}

// Must fold exactly as foldCase does in build, or a candidate would hash differently from its
// example.
constexpr std::array<char, 256> Folded = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<char>(lowerCase(static_cast<unsigned char>(c)));
    return table;
}();

std::uint8_t tagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 24); }

// The filter's two bits for a hash, from bits the slots and tags do not use.
std::uint64_t filterBit(std::uint64_t hash, int which, std::uint64_t mask)
{
    return (which == 0 ? hash : hash >> 32) & mask;
}

}  // namespace

void LikeExamples::addFile(const std::string& path)
{
    DecodedText file;
    try {
        file = readTextFile(path);
    } catch (...) {
        rethrowAsIoError(path);
    }
    // A line with a character Windows-1251 lacks would teach the model a "?"
    // that stands for nothing; it is left out like a long one.
    for (LineReader lines(file.text); !lines.atEnd();) {
        const std::string_view line = lines.next();
        if (file.lossy(line))
            ++unmapped_;
        else
            addLine(line);
    }
}

void LikeExamples::addLine(std::string_view line)
{
    if (line.empty())
        return;
    if (line.size() > MaxLength) {
        ++tooLong_;
        return;
    }
    // Tests for the first line before it is stored; a plain minimum would stay at the initial 0.
    shortest_ = count() == 0 ? line.size() : std::min(shortest_, line.size());
    longest_ = std::max(longest_, line.size());
    text_.append(line);
    ends_.push_back(text_.size());
}

std::string_view LikeExamples::operator[](std::size_t index) const
{
    // For "ab" and "cde" the ends are 2 and 5, so index 1 starts at 2 and is 3 long.
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(start, ends_[index] - start);
}

void ExampleSet::build(const LikeExamples& examples)
{
    text_.clear();
    // A power of two at least twice the count keeps free slots, without which the probing loops
    // would not end. 100 examples give 256 slots and a shift of 56, leaving the hash's top 8 bits
    // as the index.
    std::size_t size = 16;
    while (size < examples.count() * 2)
        size *= 2;
    slots_.assign(size, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    const std::size_t mask = size - 1;
    filter_.assign(size / 8 + 1, 0);  // 16 bits per example
    // 256 slots give 2048 filter bits, hence a mask of 2047.
    filterMask_ = size * 8 - 1;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        const std::string folded = foldCase(examples[i]);
        const std::uint64_t hash = hashOf(folded);
        if (find(hash, folded)->length != 0)
            continue;
        std::size_t at = hash >> shift_;
        // The text is known to be new, so the first free slot will do without comparing.
        while (slots_[at].length != 0)
            at = (at + 1) & mask;
        slots_[at] = Slot{static_cast<std::uint32_t>(text_.size()),
                          static_cast<std::uint8_t>(folded.size()), tagOf(hash)};
        text_.append(folded);
        for (const int which : {0, 1}) {
            const std::uint64_t bit = filterBit(hash, which, filterMask_);
            filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    text_.shrink_to_fit();
}

const ExampleSet::Slot* ExampleSet::find(std::uint64_t hash, std::string_view folded) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        // Slots are not freed one by one, so a gap proves the text absent.
        if (slot.length == 0)
            return &slot;
        // Tag and length are compared first to spare most reads of the text.
        if (slot.tag == tagOf(hash) && slot.length == folded.size()
            && std::memcmp(text_.data() + slot.offset, folded.data(), folded.size()) == 0)
            return &slot;
    }
}

bool ExampleSet::contains(std::string_view candidate) const
{
    // The length check protects the fixed buffer below; the slots check covers a set not yet
    // built, which has no filter to read.
    if (candidate.empty() || candidate.size() > LikeExamples::MaxLength || slots_.empty())
        return false;
    std::array<char, LikeExamples::MaxLength> folded;
    for (std::size_t i = 0; i < candidate.size(); ++i)
        folded[i] = Folded[static_cast<unsigned char>(candidate[i])];
    const std::string_view text(folded.data(), candidate.size());
    const std::uint64_t hash = hashOf(text);
    for (const int which : {0, 1}) {
        const std::uint64_t bit = filterBit(hash, which, filterMask_);
        // Build sets both bits for each example, so one clear bit rules the candidate out; two set
        // bits may be chance, and find decides.
        if ((filter_[bit / 64] >> (bit % 64) & 1) == 0)
            return false;
    }
    return find(hash, text)->length != 0;
}

std::size_t ExampleSet::bytes() const
{
    return text_.capacity() + slots_.capacity() * sizeof(Slot) + filter_.capacity() * sizeof(std::uint64_t);
}

}  // namespace gen
