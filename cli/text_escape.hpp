// Untrusted bytes made safe for where the program writes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quandora::cli {

// For a name in a message or in the FILE field: unambiguous and inert on a
// terminal. Well-formed printable characters stay as they are; a backslash
// becomes \\, and each byte of a control character (C0, DEL, C1), of a
// bidirectional formatting character or of ill-formed UTF-8 becomes \xHH.
void append_shown(std::string& out, std::string_view bytes);

// A JSON string, quotes included: ill-formed UTF-8 becomes U+FFFD, and
// quotes, backslashes and control characters are escaped.
void append_json_string(std::string& out, std::string_view bytes);

// The same written at `at`, which has json_string_room(bytes.size()) bytes
// of room; returns the end.
char* put_json_string(char* at, std::string_view bytes);

// The most a JSON string of `size` bytes takes: the quotes, and six bytes
// (\u00XX) for each byte of a control character.
constexpr std::size_t json_string_room(std::size_t size) { return 2 + 6 * size; }

// For the parse error report, which repeats the phrase and lines a caret up
// under it: every control character except line feed and tab, and every
// bidirectional formatting character, becomes U+FFFD, one column wide like a
// one-byte character.
void append_terminal_safe(std::string& out, std::string_view text);

}  // namespace quandora::cli
