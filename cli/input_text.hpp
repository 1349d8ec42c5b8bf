// An input: a regular file mapped into memory whole, or anything else (a
// pipe, a terminal, a device) read a piece at a time, so that a stream of any
// size goes through in bounded memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace quandora::cli {

class InputText {
public:
    // The input named `name`, "-" being standard input. A regular file is
    // mapped into memory; anything else (or a file that cannot be mapped) is
    // left to be read. On failure, the errno.
    static std::variant<InputText, int> open(const char* name);

    InputText(InputText&& other) noexcept;
    InputText& operator=(InputText&&) = delete;
    ~InputText();

    // Whether the input is mapped, and so whole in text().
    bool is_mapped() const { return map_ != nullptr; }
    std::string_view text() const;

    // The next piece of an input that is not mapped, at most `room` bytes,
    // into `out`: its size, 0 at the end, or -1 with errno set.
    long read_piece(char* out, std::size_t room);

private:
    InputText() = default;

    void* map_ = nullptr;
    std::size_t map_size_ = 0;
    int fd_ = -1;
    bool owns_fd_ = false;
};

// A mapped file that shrinks while it is read, or fails on the disk, raises
// SIGBUS. The program then says which file with this message, and exits with
// status 2, instead of dying silently. Each thread names the file that it
// reads.
void install_bus_error_handler();
void set_bus_error_file(std::string_view shown_name);

}  // namespace quandora::cli
