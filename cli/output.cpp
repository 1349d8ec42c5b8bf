#include "output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace quandora::cli {
namespace {

// Writes all of `bytes`, going on after interruptions; false on an error,
// which errno then names.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

Output::Output(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(capacity)) {}

void Output::append(std::string_view bytes) {
    if (bytes.size() > capacity) {
        flush();
        if (!write_all(fd_, bytes)) throw WriteFailed{errno};
        return;
    }
    wrote(std::copy(bytes.begin(), bytes.end(), room(bytes.size())));
}

void Output::flush() {
    const bool written = write_all(fd_, {buffer_.get(), used_});
    used_ = 0;
    if (!written) throw WriteFailed{errno};
}

void print_error(std::string_view message) {
    std::string line = "quandora: ";
    line += message;
    line += '\n';
    // Nothing sensible is left to do when standard error fails too.
    (void)write_all(STDERR_FILENO, line);
}

}  // namespace quandora::cli
