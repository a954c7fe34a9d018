#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Text conversions of the stored save records: Base64, URL escaping and UTF-8 / UTF-16.
namespace vandrell::TextCodec {

// Thrown for text that cannot be decoded; the message says where and why.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard alphabet with "+", "/" and "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::vector<uint8_t> Base64Decode(std::string_view text);

// Space becomes "+"; control bytes, bytes above 0x7E and the 25 reserved characters become
// "%xx" in lower-case hex; everything else stays.
std::string UrlEscape(std::string_view utf8);
// "+" becomes a space and "%xx" that byte; a "%" without two hex digits stays as it is.
std::string UrlUnescape(std::string_view text);

// Invalid UTF-8 reads as U+FFFD; lone surrogates write as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace vandrell::TextCodec
