#include "output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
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

// A pipe holds 64 KB by default, so each buffer written into it would be
// sixteen hand-overs between this process and its reader, each a sleep and
// a wake-up on both sides. Grown to the buffer's size, one write is one
// hand-over. Linux only; a refusal (a limit set lower, another system) just
// leaves the pipe as it was, and a pipe already wider is not narrowed.
void widen_pipe(int fd, std::size_t bytes) {
#if defined(F_SETPIPE_SZ) && defined(F_GETPIPE_SZ)
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
    const int size = ::fcntl(fd, F_GETPIPE_SZ);
    if (size >= 0 && static_cast<std::size_t>(size) < bytes) (void)::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(bytes));
#else
    (void)fd;
    (void)bytes;
#endif
}

}  // namespace

Output::Output(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(capacity)) {
    widen_pipe(fd, capacity);
}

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
