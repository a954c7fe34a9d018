#include "session/save_text.h"

#include "session/text_codec.h"

namespace vandrell::SaveText {

void Scramble(std::u16string& text, std::u16string_view key, int iterationLimit) {
  if (key.empty() || iterationLimit <= 0) return;
  size_t length = text.size();
  size_t step = length >= size_t(iterationLimit) ? length / size_t(iterationLimit) : 1;
  size_t count = length / step;
  for (size_t i = 0; i < count; ++i) {
    size_t p = i * step;
    text[p] = char16_t(text[p] ^ key[p % key.size()]);
  }
}

std::string Encode(std::span<const uint8_t> bytes, std::u16string_view key, int iterationLimit) {
  std::string base64 = TextCodec::Base64Encode(bytes);
  if (base64.empty()) return {};
  std::u16string text(base64.begin(), base64.end());
  Scramble(text, key, iterationLimit);
  return TextCodec::UrlEscape(TextCodec::Utf16ToUtf8(text));
}

std::vector<uint8_t> Decode(std::string_view stored, std::u16string_view key, int iterationLimit) {
  std::u16string text = TextCodec::Utf8ToUtf16(TextCodec::UrlUnescape(stored));
  Scramble(text, key, iterationLimit);
  if (text.empty()) return {};
  std::string base64;
  base64.reserve(text.size());
  for (char16_t c : text) {
    if (c > 0x7F) throw TextCodec::DecodeError("The input is not a valid Base-64 string: it holds non-ASCII characters.");
    base64 += char(c);
  }
  return TextCodec::Base64Decode(base64);
}

}  // namespace vandrell::SaveText
