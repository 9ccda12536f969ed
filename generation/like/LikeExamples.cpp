#include "generation/like/LikeExamples.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "generation/Case.h"
#include "generation/TextFile.h"

namespace gen {
namespace {

std::uint8_t tagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 24); }

}  // namespace

TextFacts LikeExamples::addFile(const std::string& path, StopCheck stop)
{
    DecodedText file;
    try {
        file = readTextFile(path, stop);
        // A control character in an example would reach the nicks.
        refuseControlCharacters(file.text, path, stop);
    } catch (...) {
        rethrowAsIoError(path);
    }
    text_.reserve(text_.size() + file.text.size());
    // Room for the lines (all of them unless CR and LF ends are mixed), so
    // that the ends seldom move: copying millions of them at once would keep
    // the stop check waiting.
    std::size_t feeds = 0;
    std::size_t returns = 0;
    for (std::size_t at = 0; at < file.text.size(); at += StopStretch) {
        stop();
        const auto stretch = std::string_view(file.text).substr(at, StopStretch);
        feeds += static_cast<std::size_t>(std::count(stretch.begin(), stretch.end(), '\n'));
        returns += static_cast<std::size_t>(std::count(stretch.begin(), stretch.end(), '\r'));
    }
    ends_.reserve(ends_.size() + std::max(feeds, returns) + 1);
    // A line with a character Windows-1251 lacks would teach the model a "?"
    // that stands for nothing; it is left out like a long one.
    for (LineReader lines(file.text); !lines.atEnd();) {
        stop.tick();
        const std::string_view line = lines.next();
        if (file.lossy(line))
            ++unmapped_;
        else
            addLine(line);
    }
    return file.facts;
}

void LikeExamples::addLine(std::string_view line)
{
    if (line.empty())
        return;
    if (line.size() > MaxLength) {
        ++tooLong_;
        return;
    }
    shortest_ = count() == 0 ? line.size() : std::min(shortest_, line.size());
    longest_ = std::max(longest_, line.size());
    text_.append(line);
    ends_.push_back(text_.size());
}

void ExampleSet::build(const LikeExamples& examples, StopCheck stop)
{
    text_.clear();
    std::size_t size = 16;
    while (size < examples.count() * 2)
        size *= 2;
    fillAsking(slots_, size, stop);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    const std::size_t mask = size - 1;
    fillAsking(filter_, size / 8 + 1, stop);  // 16 bits per example
    filterMask_ = size * 8 - 1;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        stop.tick();
        const std::string_view example = examples[i];
        const std::uint64_t hash = FoldedHash::of(example);
        if (find(hash, example)->length != 0)
            continue;
        std::size_t at = hash >> shift_;
        while (slots_[at].length != 0)
            at = (at + 1) & mask;
        slots_[at] =
            Slot{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint8_t>(example.size()), tagOf(hash)};
        text_.append(example);
        for (const int which : {0, 1}) {
            const std::uint64_t bit = filterBit(hash, which, filterMask_);
            filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    text_.shrink_to_fit();
}

// The slot of the example that the text equals with its case folded, or a
// free one.
const ExampleSet::Slot* ExampleSet::find(std::uint64_t hash, std::string_view text) const
{
    const std::size_t mask = slots_.size() - 1;
    // Most candidates that equal an example have its case too.
    const auto equal = [this, text](const Slot& slot) {
        const char* example = text_.data() + slot.offset;
        if (std::memcmp(example, text.data(), text.size()) == 0)
            return true;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (LowerCases[static_cast<unsigned char>(text[i])] != LowerCases[static_cast<unsigned char>(example[i])])
                return false;
        return true;
    };
    for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.length == 0)
            return &slot;
        if (slot.tag == tagOf(hash) && slot.length == text.size() && equal(slot))
            return &slot;
    }
}

bool ExampleSet::found(std::string_view candidate, std::uint64_t hash) const
{
    if (candidate.empty() || candidate.size() > LikeExamples::MaxLength)
        return false;
    return find(hash, candidate)->length != 0;
}

std::size_t ExampleSet::bytes() const
{
    return text_.capacity() + slots_.capacity() * sizeof(Slot) + filter_.capacity() * sizeof(std::uint64_t);
}

}  // namespace gen
