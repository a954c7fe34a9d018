#include "platform/input/input.h"

namespace eng {

namespace {
std::weak_ptr<TouchScreenKeyboard>& Active() {
  static std::weak_ptr<TouchScreenKeyboard> active;
  return active;
}

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, TouchScreenKeyboardOptions options) {
  if (auto previous = Active().lock()) previous->Close();
  std::shared_ptr<TouchScreenKeyboard> keyboard(new TouchScreenKeyboard(std::move(text), std::move(options)));
  Active() = keyboard;
  return keyboard;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
  std::shared_ptr<TouchScreenKeyboard> keyboard = Active().lock();
  return keyboard && keyboard->active() ? keyboard : nullptr;
}

void TouchScreenKeyboard::Feed(const std::string& typed, bool backspace, bool submit, bool cancel) {
  if (!active()) return;
  if (cancel) {
    cancelled_ = true;
    return;
  }
  if (backspace && !text_.empty()) {
    // Drop the whole last UTF-8 character.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
  }
  for (char c : typed) {
    if (c == '\n' && !options_.multiline) continue;
    if (options_.characterLimit > 0 && Utf8Length(text_) >= static_cast<size_t>(options_.characterLimit) &&
        (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      break;
    }
    text_ += c;
  }
  if (submit) done_ = true;
}

}  // namespace eng
