/*
 * Writes a byte string as a quoted JSON string literal. It steps through the input one UTF-8
 * sequence at a time: whole multibyte sequences are copied, bytes that start no valid sequence
 * become the replacement escape, and single bytes are escaped where JSON requires it.
 */
#include "cli/JsonText.h"

#include <cstddef>
#include <cstdint>

#include "base/Utf8Text.h"

namespace kadrum {

namespace {

void appendEscapedControl(std::string& out, std::uint8_t byte) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = utf8::ValidSequenceLength(bytes, pos);
        // Zero means the byte at pos starts no valid sequence. Only that one byte is replaced, and
        // the scan resumes at the next byte, so a valid sequence right after a stray byte is still
        // kept.
        if (length == 0) {
            out += "\\ufffd";
            ++pos;
            continue;
        }
        if (length > 1) {
            out.append(bytes.substr(pos, length));
            pos += length;
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[pos]);
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    appendEscapedControl(out, byte);
                } else {
                    out += static_cast<char>(byte);
                }
                break;
        }
        ++pos;
    }
    out += '"';
}

}  // namespace kadrum
