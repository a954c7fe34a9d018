#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text/font_face.h"

namespace eng {

enum class FontStyle { Regular, Bold };

// The faces of one style in fallback order. A face may claim ranges of code points (its
// script): those go to it first; everything else goes to the first face that has the glyph.
class FontChain {
 public:
  struct Entry {
    std::unique_ptr<FontFace> face;
    std::vector<std::pair<uint32_t, uint32_t>> claimed;  // inclusive ranges
  };

  // The face whose metrics set the line; null when no face loaded.
  const FontFace* primary() const { return entries_.empty() ? nullptr : entries_.front().face.get(); }
  // Never null while primary() is not: a code point no face has is drawn as the primary's box.
  const FontFace* FaceFor(uint32_t codepoint) const;
  void Add(Entry entry) { entries_.push_back(std::move(entry)); }
  size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

// Every face the text stack draws with, as data/fonts/fonts.json lists them: a file is looked
// for in the content's fonts folder first, then in the system folders the list names.
class FontLibrary {
 public:
  explicit FontLibrary(const std::filesystem::path& dataFolder);
  // One library per content folder for the whole process (the faces are large and never
  // change); main thread only.
  static std::shared_ptr<const FontLibrary> Shared(const std::filesystem::path& dataFolder);
  const FontChain& chain(FontStyle style) const;

 private:
  FontChain regular_, bold_;
};

}  // namespace eng
