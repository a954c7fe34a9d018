#include "platform/text/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace eng {
namespace {

bool IsStrong(FriBidiCharType type) { return FRIBIDI_IS_STRONG(type) && !FRIBIDI_IS_NEUTRAL(type); }

// Types that leave every level of a paragraph at 0 (left to right): no right to left letter,
// no Arabic digit (level 2 in a left to right paragraph), no embedding, override or isolate.
bool KeepsLevelZero(FriBidiCharType type) {
  switch (type) {
    case FRIBIDI_TYPE_LTR: case FRIBIDI_TYPE_EN: case FRIBIDI_TYPE_ES: case FRIBIDI_TYPE_ET:
    case FRIBIDI_TYPE_CS: case FRIBIDI_TYPE_NSM: case FRIBIDI_TYPE_BN: case FRIBIDI_TYPE_BS:
    case FRIBIDI_TYPE_SS: case FRIBIDI_TYPE_WS: case FRIBIDI_TYPE_ON:
      return true;
    default:
      return false;
  }
}

// The work arrays of ShapeParagraph, kept so a text shaped again reuses their room.
struct WorkArrays {
  std::vector<FriBidiChar> chars;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<const FontFace*> faces;
};

}  // namespace

ShapedParagraph ShapeParagraph(const std::vector<uint32_t>& text, const std::vector<int>& styleOf,
                               const std::vector<RunStyle>& styles, const FontLibrary& fonts) {
  ShapedParagraph out;
  ShapeParagraph(text, styleOf, styles, fonts, out);
  return out;
}

void ShapeParagraph(const std::vector<uint32_t>& text, const std::vector<int>& styleOf,
                    const std::vector<RunStyle>& styles, const FontLibrary& fonts, ShapedParagraph& out) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  out.runs.clear();
  out.glyphs.clear();
  out.advances.assign(text.size(), 0.0f);
  out.rightToLeft = false;
  if (n == 0) return;

  static WorkArrays work;
  std::vector<FriBidiChar>& chars = work.chars;
  std::vector<FriBidiCharType>& types = work.types;
  std::vector<FriBidiBracketType>& brackets = work.brackets;
  std::vector<FriBidiLevel>& levels = work.levels;
  chars.assign(text.begin(), text.end());
  types.resize(text.size());
  brackets.resize(text.size());
  levels.assign(text.size(), FriBidiLevel(0));
  fribidi_get_bidi_types(chars.data(), n, types.data());
  // FriBiDi allocates its run list on every call: a text all at level 0 (every left to right
  // text) is that already, as FriBiDi would find it.
  if (!std::all_of(types.begin(), types.end(), KeepsLevelZero)) {
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    out.rightToLeft = FRIBIDI_IS_RTL(direction);
  }

  // A face per character; a character that belongs to no script (space, digit, punctuation)
  // stays in its neighbour's face when that face has it, so runs are not split around it.
  std::vector<const FontFace*>& faces = work.faces;
  faces.assign(text.size(), nullptr);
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
    run.glyphBegin = static_cast<uint32_t>(out.glyphs.size());
    if (style.symbol || !faces[first]) {
      out.glyphs.push_back({nullptr, 0, first, style.symbol ? style.symbolAdvance : 0, 0, 0});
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
        out.glyphs.push_back({&face, info[g].codepoint, info[g].cluster, pos[g].x_advance * scale,
                              pos[g].x_offset * scale, pos[g].y_offset * scale});
      }
    }
    run.glyphEnd = static_cast<uint32_t>(out.glyphs.size());
    for (uint32_t g = run.glyphBegin; g < run.glyphEnd; ++g) out.advances[out.glyphs[g].cluster] += out.glyphs[g].advance;
    out.runs.push_back(run);
    first = last;
  }
}

void VisualLine(const ShapedParagraph& paragraph, uint32_t first, uint32_t last, std::vector<ShapedGlyph>& line) {
  struct Piece {
    const ShapedRun* run;
    int level;
  };
  static std::vector<Piece> pieces;  // kept: main thread only, like the shaping
  pieces.clear();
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
  line.clear();
  for (const Piece& p : pieces) {
    for (uint32_t i = p.run->glyphBegin; i < p.run->glyphEnd; ++i) {
      const ShapedGlyph& g = paragraph.glyphs[i];
      if (g.cluster < first || g.cluster >= last) continue;
      line.push_back(g);
    }
  }
}

}  // namespace eng
