// Standard output through one large buffer, and messages on standard error.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quandora::cli {

// Thrown when standard output cannot take more: a full disk, a closed pipe
// whose SIGPIPE is ignored. There is no point in reading on.
struct WriteFailed {
    int error;
};

// Bytes are copied into the buffer, which goes out in one write once the
// next bytes do not fit: a system call a megabyte, and the records copied in
// with one test of room each.
class Output {
public:
    static constexpr std::size_t capacity = 1 << 20;

    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Where the next `size` bytes (at most `capacity`) go; the buffer is
    // written first when they do not fit. Throws WriteFailed. The caller
    // writes them there and hands the end of what it wrote to wrote().
    char* room(std::size_t size) {
        if (capacity - used_ < size) flush();
        return buffer_.get() + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // Any number of bytes, through the buffer or, when larger than it, past
    // it. Throws WriteFailed.
    void append(std::string_view bytes);

    // Writes whatever the buffer holds; throws WriteFailed.
    void flush();

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// "quandora: " and the message, as one line on standard error. Bytes that
// came from outside must have gone through append_shown first.
void print_error(std::string_view message);

}  // namespace quandora::cli
