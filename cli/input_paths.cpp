/*
 * Turns the operands into a sequence of paths, one for each call of next(), walking directories
 * with an explicit stack. enter() reads and sorts a whole directory before pushing it; next()
 * takes entries from the innermost one, pops it when they run out, and goes on to the next operand
 * once the stack is empty. A directory that cannot be read comes out as a path with its errno, and
 * the walk continues after it.
 */
#include "input_paths.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quandora::cli {
namespace {

std::string joined(const std::string& directory, const std::string& name) {
    return directory.ends_with('/') ? directory + name : directory + '/' + name;
}

}  // namespace

std::optional<InputPaths::Path> InputPaths::next() {
    for (;;) {
        if (!walk_.empty()) {
            Directory& directory = walk_.back();
            if (directory.next == directory.entries.size()) {
                walk_.pop_back();
                continue;
            }
            // The index moves on before enter() runs: its push_back may reallocate walk_, after
            // which neither `directory` nor `entry` may be used.
            const Entry& entry = directory.entries[directory.next++];
            std::string path = joined(directory.path, entry.name);
            unsigned char type = entry.type;
            if (type == DT_UNKNOWN) {
                struct stat info {};
                if (::lstat(path.c_str(), &info) != 0) return Path{std::move(path), errno};
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
            }
            if (type == DT_DIR) {
                if (const int error = enter(path)) return Path{std::move(path), error};
                continue;
            }
            if (type == DT_REG) return Path{std::move(path)};
            continue;  // a symbolic link, pipe, device or socket
        }
        if (next_operand_ == operands_.size()) return std::nullopt;
        std::string operand = operands_[next_operand_++];
        struct stat info {};
        if (recursive_ && operand != "-" && ::stat(operand.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (const int error = enter(operand)) return Path{std::move(operand), error};
            continue;
        }
        // An operand that stat fails on lands here too, with no error set; opening it reports the
        // failure.
        return Path{std::move(operand)};
    }
}

int InputPaths::enter(std::string path) {
    DIR* const stream = ::opendir(path.c_str());
    if (stream == nullptr) return errno;
    Directory directory{std::move(path), {}, 0};
    // readdir returns null both at the end and on failure; errno tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") directory.entries.push_back({std::string(name), entry->d_type});
    }
    const int error = errno;
    ::closedir(stream);
    if (error != 0) return error;
    // std::string compares as unsigned bytes: the byte order of the names.
    std::sort(directory.entries.begin(), directory.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    walk_.push_back(std::move(directory));
    return 0;
}

}  // namespace quandora::cli
