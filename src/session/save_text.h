#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stored form of a serialised record: Base64 of the whole buffer, a keyed XOR of (at most
// about 1000 of) its characters, then URL escaping.
namespace vandrell::SaveText {

// Scrambles in place: every position when the text is shorter than iterationLimit, otherwise
// every k-th position from 0 with k = length / iterationLimit. Applying it twice undoes it.
void Scramble(std::u16string& text, std::u16string_view key, int iterationLimit);

std::string Encode(std::span<const uint8_t> bytes, std::u16string_view key, int iterationLimit);
// The serialised bytes of a stored text; empty for an empty text. Throws
// TextCodec::DecodeError when the text is not Base64 after unscrambling.
std::vector<uint8_t> Decode(std::string_view stored, std::u16string_view key, int iterationLimit);

}  // namespace vandrell::SaveText
