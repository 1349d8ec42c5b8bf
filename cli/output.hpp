// Standard output through one large buffer, and messages on standard error.
#pragma once

#include <string>
#include <string_view>

namespace quandora::cli {

// Thrown when standard output cannot take more: a full disk, a closed pipe
// whose SIGPIPE is ignored. There is no point in reading on.
struct WriteFailed {
    int error;
};

class Output {
public:
    explicit Output(int fd);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Records are appended here; commit() hands them on.
    std::string& buffer() { return buffer_; }

    // Writes the buffer once it is large; throws WriteFailed.
    void commit() {
        if (buffer_.size() >= flush_size) flush();
    }

    // Writes whatever the buffer holds; throws WriteFailed.
    void flush();

private:
    static constexpr std::size_t flush_size = 1 << 16;
    int fd_;
    std::string buffer_;
};

// "quandora: " and the message, as one line on standard error. Bytes that
// came from outside must have gone through append_shown first.
void print_error(std::string_view message);

}  // namespace quandora::cli
