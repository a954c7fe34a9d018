#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Decodes one UTF-8 code point at text[i] and advances i; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string_view& text, size_t& i);
void AppendUtf8(std::string& out, uint32_t codepoint);

}  // namespace eng
