#pragma once

#include <string>
#include <string_view>

namespace ringshot {

// Makes text that came from a client safe for the server's log: one line, no terminal escapes, no
// device secret. Every byte outside printable ASCII (controls, DEL, and all bytes of 0x80 and above,
// which could form C1 controls or a terminal's 8-bit CSI) is written as \xHH, a backslash as "\\";
// runs of DeviceToken::kLength or more hex digits, the shape of a secret, become "[redacted]".
class LogText {
public:
    static std::string escape(std::string_view text);
};

}  // namespace ringshot
