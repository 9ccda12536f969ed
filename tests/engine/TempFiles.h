#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

// A fresh folder for a test's files, removed with everything in it when the
// test ends.
class TempFiles {
public:
    TempFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klichkoplet-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~TempFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // Writes the bytes as they are and returns the file's path.
    std::string write(std::string_view name, std::string_view bytes) const
    {
        const std::string p = path(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + p);
        return p;
    }

    void remove(std::string_view name) const { std::filesystem::remove(path(name)); }

private:
    std::filesystem::path dir_;
};

// n lines of CR LF text made by line(i) for i = 0..n-1.
template <typename MakeLine> std::string linesOf(std::size_t n, MakeLine line)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += line(i);
        text += "\r\n";
    }
    return text;
}
