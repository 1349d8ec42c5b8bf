/*
 * Gives an input's bytes either as one mapped view or through repeated reads, and ends the program
 * with a message when a mapped page cannot be read. The handler only writes bytes prepared
 * beforehand, so a thread must call set_bus_error_file() before it touches a mapping.
 */
#include "input_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace quandora::cli {
namespace {

// Per thread: SIGBUS goes to the thread that touched the page, and each
// thread names the file it reads. A thread-local of the program itself is
// at a fixed offset from the thread pointer, safe to read in the handler.
thread_local char bus_error_message[2048];
thread_local volatile std::sig_atomic_t bus_error_message_size = 0;

// Returning would run the faulting access again, so the process ends here, without flushing or
// destructors.
extern "C" void on_bus_error(int) {
    // Only async-signal-safe calls here.
    (void)!::write(STDERR_FILENO, bus_error_message,
                   static_cast<std::size_t>(bus_error_message_size));
    ::_exit(2);
}

}  // namespace

std::variant<InputText, int> InputText::open(const char* name) {
    const bool standard_input = std::strcmp(name, "-") == 0;
    InputText input;
    input.fd_ = standard_input ? STDIN_FILENO : ::open(name, O_RDONLY | O_CLOEXEC);
    if (input.fd_ < 0) return errno;
    input.owns_fd_ = !standard_input;

    struct stat info {};
    // The errno is copied into the result before the destructor of `input` closes the descriptor
    // and can change it.
    if (::fstat(input.fd_, &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;

    // mmap refuses a length of 0, and files such as those under /proc report that size though they
    // have content. These, like pipes and files that fail to map, are left to read_piece().
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, input.fd_, 0);
        if (map != MAP_FAILED) {
            ::madvise(map, size, MADV_SEQUENTIAL);
            input.map_ = map;
            input.map_size_ = size;
        }
    }
    return input;
}

// The source is left with no mapping and no descriptor of its own, so that its destructor releases
// nothing.
InputText::InputText(InputText&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      map_size_(std::exchange(other.map_size_, 0)),
      fd_(std::exchange(other.fd_, -1)),
      owns_fd_(std::exchange(other.owns_fd_, false)) {}

InputText::~InputText() {
    if (map_) ::munmap(map_, map_size_);
    if (owns_fd_) ::close(fd_);
}

std::string_view InputText::text() const { return {static_cast<const char*>(map_), map_size_}; }

long InputText::read_piece(char* out, std::size_t room) {
    for (;;) {
        // May give fewer bytes than asked for; 0 is the end, and -1 leaves errno for the caller.
        const ssize_t got = ::read(fd_, out, room);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

void install_bus_error_handler() {
    struct sigaction action {};
    action.sa_handler = on_bus_error;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

void set_bus_error_file(std::string_view shown_name) {
    constexpr std::string_view before = "quandora: ";
    constexpr std::string_view after = ": the file changed or failed while it was read\n";
    // A long name is cut to 1991 bytes (2048 - 10 - 47), so that the closing words and the line
    // feed still fit.
    const std::size_t name_room = sizeof bus_error_message - before.size() - after.size();
    const std::string_view name = shown_name.substr(0, name_room);
    char* end = std::copy(before.begin(), before.end(), bus_error_message);
    end = std::copy(name.begin(), name.end(), end);
    end = std::copy(after.begin(), after.end(), end);
    bus_error_message_size = static_cast<std::sig_atomic_t>(end - bus_error_message);
}

}  // namespace quandora::cli
