#include "LikeExamples.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "Case.h"
#include "TextFile.h"

namespace gen {
namespace {

std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash * 0x9E3779B97F4A7C15ull;
}

std::uint8_t tagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 24); }

}  // namespace

void LikeExamples::addFile(const std::string& path)
{
    CachedFile file;
    try {
        file.reload(path);
    } catch (...) {
        rethrowAsIoError(path);
    }
    for (LineReader lines(file.bytes()); !lines.atEnd();)
        addLine(lines.next());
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

std::string_view LikeExamples::operator[](std::size_t index) const
{
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(start, ends_[index] - start);
}

void ExampleSet::build(const LikeExamples& examples)
{
    text_.clear();
    std::size_t size = 16;
    while (size < examples.count() * 2)
        size *= 2;
    slots_.assign(size, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < examples.count(); ++i) {
        const std::string folded = foldCase(examples[i]);
        const std::uint64_t hash = hashOf(folded);
        if (find(hash, folded)->length != 0)
            continue;
        std::size_t at = hash >> shift_;
        while (slots_[at].length != 0)
            at = (at + 1) & mask;
        slots_[at] = Slot{static_cast<std::uint32_t>(text_.size()),
                          static_cast<std::uint8_t>(folded.size()), tagOf(hash)};
        text_.append(folded);
    }
    text_.shrink_to_fit();
}

const ExampleSet::Slot* ExampleSet::find(std::uint64_t hash, std::string_view folded) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash >> shift_;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.length == 0)
            return &slot;
        if (slot.tag == tagOf(hash) && slot.length == folded.size()
            && std::memcmp(text_.data() + slot.offset, folded.data(), folded.size()) == 0)
            return &slot;
    }
}

bool ExampleSet::contains(std::string_view candidate) const
{
    if (candidate.empty() || candidate.size() > LikeExamples::MaxLength || slots_.empty())
        return false;
    std::array<char, LikeExamples::MaxLength> folded;
    for (std::size_t i = 0; i < candidate.size(); ++i)
        folded[i] = static_cast<char>(lowerCase(static_cast<unsigned char>(candidate[i])));
    const std::string_view text(folded.data(), candidate.size());
    return find(hashOf(text), text)->length != 0;
}

std::size_t ExampleSet::bytes() const { return text_.capacity() + slots_.capacity() * sizeof(Slot); }

}  // namespace gen
