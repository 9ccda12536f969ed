#pragma once

// What the benchmarks share: a run host that counts what it is given, and
// the rule and pieces files, written once into a fresh folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "generation/CachedFile.h"
#include "generation/Random.h"
#include "generation/SettingsHost.h"

namespace bench {

inline constexpr std::uint32_t Seed = 20240601;

// A host served from the engine's settings that counts what it is given.
class BenchHost final : public gen::SettingsHost {
public:
    std::int64_t items = 0;
    std::size_t bytes = 0;
    // The nicks themselves, when a benchmark points this at its own.
    std::vector<std::string>* kept = nullptr;

    // A host with no letter field made, for the runs that need none.
    BenchHost()
    {
        settings().count = 10000;
        settings().perNick = gen::MaxPiecesPerNick;
    }
    BenchHost(int width, std::initializer_list<int> rows) : BenchHost()
    {
        field().create(width);
        for (int r : rows)
            field().tickRow(r);
    }

    gen::FieldSwitches& switches() { return field().switches(); }

    void showMessage(std::string_view) override { throw std::logic_error("unexpected message"); }
    void showError(std::string_view) override { throw std::logic_error("unexpected error"); }
    void setGaugeMax(std::int64_t) override {}
    void setGaugeProgress(std::int64_t) override {}
    void appendNick(std::string_view nick) override
    {
        ++items;
        bytes += nick.size();
        if (kept)
            kept->emplace_back(nick);
    }
    std::int64_t itemCount() override { return items; }
    void setSelectedIndex(std::int64_t) override {}
};

inline std::string latinWord(gen::Lcg& random, std::size_t length)
{
    static constexpr std::string_view letters = "bcdfghjklmnpqrstvwxzaeiouy";
    std::string word;
    for (std::size_t i = 0; i < length; ++i)
        word.push_back(letters[random.draw(static_cast<std::uint32_t>(letters.size()))]);
    return word;
}

// The benchmark's files, written once into a fresh folder and removed at exit.
class Files {
public:
    Files()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klichkoplet-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // A rule file of `lines` lines: the same ActiveRules three-letter lines
    // that reject about a third of the candidates, then lines with digits,
    // which no candidate holds.
    const std::string& rules(std::size_t lines) { return file("rules", lines, &Files::makeRules); }
    // A pieces file of `lines` Latin words of 3 to 8 letters.
    const std::string& pieces(std::size_t lines) { return file("pieces", lines, &Files::makePieces); }

    static constexpr std::size_t ActiveRules = 1250;

private:
    using Maker = std::string (*)(std::size_t);

    const std::string& file(const char* kind, std::size_t lines, Maker make)
    {
        const std::string name = std::string(kind) + "-" + std::to_string(lines) + ".txt";
        auto [it, fresh] = paths_.try_emplace(name, (dir_ / name).string());
        if (fresh) {
            const std::string text = make(lines);
            std::ofstream(it->second, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
            // Let the file settle, so that it is read once, not again for
            // having been changed in the clock tick of its reading.
            gen::CachedFile cache;
            while (cache.refresh(it->second)) {}
        }
        return it->second;
    }

    static std::string makeRules(std::size_t lines)
    {
        gen::Lcg random(7);
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) {
            if (i < ActiveRules)
                text += latinWord(random, 3);
            else
                text += latinWord(random, 2 + random.draw(4)) + std::to_string(i) + latinWord(random, random.draw(3));
            text += "\r\n";
        }
        return text;
    }

    static std::string makePieces(std::size_t lines)
    {
        gen::Lcg random(11);
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text += latinWord(random, 3 + random.draw(6)) + "\r\n";
        return text;
    }

    std::filesystem::path dir_;
    std::map<std::string, std::string> paths_;
};

inline Files& files()
{
    static Files instance;
    return instance;
}

}  // namespace bench
