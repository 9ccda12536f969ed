#pragma once

#include <string>
#include <string_view>

#include "generation/StopCheck.h"

namespace formats {

// Writes a nick file in place of another, atomically: the bytes go to a new
// file beside the target (unnamed where the file system allows, otherwise
// under a temporary name) that takes the target's place, by a rename, only
// when every byte and the folder's entry have reached the disk. Any failure,
// or the writer's end before commit(), leaves an existing file whole and
// nothing beside it. A symbolic link is written through; a folder, a device,
// a pipe or a link that only leads round in a loop is refused.
// Failures throw gen::AppError: "Cannot create file <absolute path>" when
// the file cannot be created, "Stream write error" (with the path) after.
class NickFileWriter {
public:
    explicit NickFileWriter(std::string path);
    ~NickFileWriter();
    NickFileWriter(const NickFileWriter&) = delete;
    NickFileWriter& operator=(const NickFileWriter&) = delete;

    // The nick's bytes and CR LF, the nick file's own line end.
    void add(std::string_view nick);
    // Bytes as they are, for lines in another format.
    void addBytes(std::string_view bytes);
    void commit();
    // Asked between the writes of the bytes, and when a signal cuts one
    // short: a program that can be interrupted stops there.
    void setStopCheck(gen::StopCheck stop) { stop_ = stop; }

private:
    void flushBuffer();
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail();
    void discard();

    std::string path_;       // as given, for messages
    std::string target_;     // the file replaced, links followed
    std::string temporary_;  // the named temporary file, if one was needed
    int fd_ = -1;
    int mode_ = 0;
    std::string buffer_;
    gen::StopCheck stop_;
};

}  // namespace formats
