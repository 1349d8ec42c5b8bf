// The paths that quandora extract reads, in order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quandora::cli {

// Each operand in turn; with `recursive`, a directory operand stands for the
// files under it, depth first, each directory's entries in the byte order of
// their names. A walk reads regular files only and follows no symbolic link
// (an operand that is one is followed), so that it cannot go round a loop
// and never waits on a pipe or a device.
class InputPaths {
public:
    InputPaths(std::span<const char* const> operands, bool recursive)
        : operands_(operands), recursive_(recursive) {}

    struct Path {
        std::string path;
        int error = 0;  // the directory could not be read: the errno
    };

    // The next path; none after the last.
    std::optional<Path> next();

private:
    struct Entry {
        std::string name;
        unsigned char type;  // a DT_ value of dirent, DT_UNKNOWN when the system does not say
    };
    struct Directory {
        std::string path;
        std::vector<Entry> entries;  // in order
        std::size_t next = 0;
    };

    // Starts the walk of a directory; the errno when it cannot be read.
    int enter(std::string path);

    std::span<const char* const> operands_;
    std::size_t next_operand_ = 0;
    bool recursive_;
    std::vector<Directory> walk_;  // the directories being walked, outermost first
};

}  // namespace quandora::cli
