#include "input_text.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace quandora::cli {
namespace {

// Closes a descriptor it opened; standard input is left open.
class Descriptor {
public:
    Descriptor(int fd, bool owned) : fd_(fd), owned_(owned) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (owned_ && fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

// Everything up to the end of the input; false with errno set on an error.
bool read_to_end(int fd, std::string& out) {
    constexpr std::size_t chunk = 1 << 20;
    std::size_t used = 0;
    for (;;) {
        if (out.size() - used < chunk) out.resize(std::max(out.size() * 2, used + chunk));
        const ssize_t got = ::read(fd, out.data() + used, out.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    out.shrink_to_fit();
    return true;
}

char bus_error_message[2048];
volatile std::sig_atomic_t bus_error_message_size = 0;

extern "C" void on_bus_error(int) {
    // Only async-signal-safe calls here.
    (void)!::write(STDERR_FILENO, bus_error_message,
                   static_cast<std::size_t>(bus_error_message_size));
    ::_exit(2);
}

}  // namespace

std::variant<InputText, int> InputText::open(const char* name) {
    const bool standard_input = std::strcmp(name, "-") == 0;
    const Descriptor fd(standard_input ? STDIN_FILENO : ::open(name, O_RDONLY | O_CLOEXEC),
                        !standard_input);
    if (fd.get() < 0) return errno;

    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;

    InputText input;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
        if (map != MAP_FAILED) {
            ::madvise(map, size, MADV_SEQUENTIAL);
            input.map_ = map;
            input.map_size_ = size;
            return input;
        }
    }
    if (!read_to_end(fd.get(), input.read_)) return errno;
    return input;
}

InputText::InputText(InputText&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)),
      map_size_(std::exchange(other.map_size_, 0)),
      read_(std::move(other.read_)) {}

InputText::~InputText() {
    if (map_) ::munmap(map_, map_size_);
}

std::string_view InputText::text() const {
    if (map_) return {static_cast<const char*>(map_), map_size_};
    return read_;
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
    const std::size_t name_room = sizeof bus_error_message - before.size() - after.size();
    const std::string_view name = shown_name.substr(0, name_room);
    char* end = std::copy(before.begin(), before.end(), bus_error_message);
    end = std::copy(name.begin(), name.end(), end);
    end = std::copy(after.begin(), after.end(), end);
    bus_error_message_size = static_cast<std::sig_atomic_t>(end - bus_error_message);
}

}  // namespace quandora::cli
