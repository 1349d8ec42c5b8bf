// A whole input in memory, however large: phrases may hold any run of blanks,
// so the text is never cut into pieces.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace quandora::cli {

class InputText {
public:
    // The input named `name`, "-" being standard input. A regular file is
    // mapped into memory; anything else (a pipe, a terminal, a device, a file
    // that cannot be mapped) is read to its end. On failure, the errno.
    static std::variant<InputText, int> open(const char* name);

    InputText(InputText&& other) noexcept;
    InputText& operator=(InputText&&) = delete;
    ~InputText();

    std::string_view text() const;

private:
    InputText() = default;

    void* map_ = nullptr;
    std::size_t map_size_ = 0;
    std::string read_;
};

// A mapped file that shrinks while it is read, or fails on the disk, raises
// SIGBUS. The program then says which file with this message, and exits with
// status 2, instead of dying silently.
void install_bus_error_handler();
void set_bus_error_file(std::string_view shown_name);

}  // namespace quandora::cli
