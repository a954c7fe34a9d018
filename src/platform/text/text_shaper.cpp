#include "platform/text/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace eng {
namespace {

bool IsStrong(FriBidiCharType type) { return FRIBIDI_IS_STRONG(type) && !FRIBIDI_IS_NEUTRAL(type); }

}  // namespace

ShapedParagraph ShapeParagraph(const std::vector<uint32_t>& text, const std::vector<int>& styleOf,
                               const std::vector<RunStyle>& styles, const FontLibrary& fonts) {
  ShapedParagraph out;
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  out.advances.assign(text.size(), 0.0f);
  if (n == 0) return out;

  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
  out.rightToLeft = FRIBIDI_IS_RTL(direction);

  // A face per character; a character that belongs to no script (space, digit, punctuation)
  // stays in its neighbour's face when that face has it, so runs are not split around it.
  std::vector<const FontFace*> faces(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const RunStyle& style = styles[static_cast<size_t>(styleOf[i])];
    if (style.symbol) continue;
    const FontChain& chain = fonts.chain(style.style);
    const FontFace* previous = i > 0 ? faces[i - 1] : nullptr;
    faces[i] = !IsStrong(types[i]) && previous && previous->HasGlyph(text[i]) ? previous : chain.FaceFor(text[i]);
  }
  // Neutrals before the first strong character take its face.
  size_t firstStrong = 0;
  while (firstStrong < text.size() && (!IsStrong(types[firstStrong]) || !faces[firstStrong])) ++firstStrong;
  for (size_t i = 0; i < firstStrong && firstStrong < text.size(); ++i) {
    if (faces[i] && faces[firstStrong]->HasGlyph(text[i])) faces[i] = faces[firstStrong];
  }

  // One buffer for every run of the process (main thread only), so shaping allocates rarely.
  static hb_buffer_t* const buffer = hb_buffer_create();
  for (uint32_t first = 0; first < text.size();) {
    uint32_t last = first + 1;
    const RunStyle& style = styles[static_cast<size_t>(styleOf[first])];
    if (!style.symbol) {
      while (last < text.size() && faces[last] == faces[first] && levels[last] == levels[first] &&
             styles[static_cast<size_t>(styleOf[last])] == style)
        ++last;
    }
    ShapedRun run;
    run.first = first;
    run.last = last;
    run.level = levels[first];
    if (style.symbol || !faces[first]) {
      run.glyphs.push_back({nullptr, 0, first, style.symbol ? style.symbolAdvance : 0, 0, 0});
    } else {
      const FontFace& face = *faces[first];
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), first, static_cast<int>(last - first));
      hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(face.shaper(), buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      const float scale = style.size / face.unitsPerEm();
      for (unsigned g = 0; g < count; ++g) {
        run.glyphs.push_back({&face, info[g].codepoint, info[g].cluster, pos[g].x_advance * scale,
                              pos[g].x_offset * scale, pos[g].y_offset * scale});
      }
    }
    for (const ShapedGlyph& g : run.glyphs) out.advances[g.cluster] += g.advance;
    out.runs.push_back(std::move(run));
    first = last;
  }
  return out;
}

std::vector<ShapedGlyph> VisualLine(const ShapedParagraph& paragraph, uint32_t first, uint32_t last) {
  struct Piece {
    const ShapedRun* run;
    int level;
  };
  std::vector<Piece> pieces;
  int highest = 0, lowestOdd = 1000;
  for (const ShapedRun& run : paragraph.runs) {
    if (run.last <= first || run.first >= last) continue;
    pieces.push_back({&run, run.level});
    highest = std::max(highest, run.level);
    if (run.level & 1) lowestOdd = std::min(lowestOdd, run.level);
  }
  // From the highest level down to the lowest odd one, reverse every stretch at that level or
  // above (the bidi algorithm's rule for display order).
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < pieces.size() && pieces[j].level >= level) ++j;
      std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i), pieces.begin() + static_cast<ptrdiff_t>(j));
      i = j;
    }
  }
  std::vector<ShapedGlyph> line;
  for (const Piece& p : pieces) {
    for (const ShapedGlyph& g : p.run->glyphs) {
      if (g.cluster < first || g.cluster >= last) continue;
      line.push_back(g);
    }
  }
  return line;
}

}  // namespace eng
