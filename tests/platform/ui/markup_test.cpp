#include "platform/text/text_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// "RRGGBBAA" + "b" when bold + "s" when raised, then ":" and the text; "|" for a line break,
// "<credit>" for the symbol.
std::vector<std::string> Describe(const std::vector<TextSpan>& spans) {
  std::vector<std::string> out;
  for (const TextSpan& s : spans) {
    if (s.kind == TextSpanKind::LineBreak) {
      out.push_back("|");
      continue;
    }
    std::string d = Color::ToHex(s.color, true) + (s.bold ? "b" : "") + (s.superscript ? "s" : "");
    out.push_back(d + ":" + (s.kind == TextSpanKind::Symbol ? "<" + s.text + ">" : s.text));
  }
  return out;
}

struct MarkupCase {
  const char* text;
  std::vector<std::string> spans;
};

const std::string W = "FFFFFFFF";

// The game's own texts, as its screens show them.
const MarkupCase kCases[] = {
    {"We were unable to complete your request!\n\n[FFFF00][sup]Try restarting the app or try "
     "again later.[/sup][-]",
     {W + ":We were unable to complete your request!", "|", "|",
      "FFFF00FFs:Try restarting the app or try again later."}},
    {"CAMERA ANGLE SWITCHED\n[sup][FFFFFFAA]FAR CAMERA[-][/sup]",
     {W + ":CAMERA ANGLE SWITCHED", "|", "FFFFFFAAs:FAR CAMERA"}},
    {"YOU'VE MANUALLY ROTATED THE CAMERA\n[sup][FFFFFFAA]YOU CAN RESET IT BY DOUBLE TAPPING THE "
     "SCREEN![-][/sup]",
     {W + ":YOU'VE MANUALLY ROTATED THE CAMERA", "|",
      "FFFFFFAAs:YOU CAN RESET IT BY DOUBLE TAPPING THE SCREEN!"}},
    {"UNLOCK ROADSTER NOW FOR :credit: 25,000?",
     {W + ":UNLOCK ROADSTER NOW FOR ", W + ":<credit>", W + ": 25,000?"}},
    {"OUCH!\n[sup][FFFFFFAA]JUMP FAILED, TRY AGAIN![-][/sup]",
     {W + ":OUCH!", "|", "FFFFFFAAs:JUMP FAILED, TRY AGAIN!"}},
    {"YOU'VE EARNED ENOUGH CASH FOR A NEW BIKE!\n[sup][FFFFFFAA]YOU CAN NOW UNLOCK THE "
     "ROADSTER![-][/sup]",
     {W + ":YOU'VE EARNED ENOUGH CASH FOR A NEW BIKE!", "|",
      "FFFFFFAAs:YOU CAN NOW UNLOCK THE ROADSTER!"}},
    {"YOU'VE JUST BEEN REWARDED WITH :credit: 3500 FOR WATCHING AN ADVERT!",
     {W + ":YOU'VE JUST BEEN REWARDED WITH ", W + ":<credit>", W + ": 3500 FOR WATCHING AN ADVERT!"}},
    {"CHECKING REWARD COMPLETION STATUS..\n[sup][FFFF00]HOLD ON![-][/sup]",
     {W + ":CHECKING REWARD COMPLETION STATUS..", "|", "FFFF00FFs:HOLD ON!"}},
    {"YOU'VE PLAYED FOR 1 HOURS AND 5 MINUTES!\n[sup][FFFFFFAA]EARNED +10,000 CASH![-][/sup]",
     {W + ":YOU'VE PLAYED FOR 1 HOURS AND 5 MINUTES!", "|", "FFFFFFAAs:EARNED +10,000 CASH!"}},
    // Bold opens inside the colour and closes after it, with an upper-case tag.
    {"[FFFF00][b]AGREE & CONTINUE[-]\n[sup]PERSONALISED[/B][/sup]",
     {"FFFF00FFb:AGREE & CONTINUE", "|", W + "bs:PERSONALISED"}},
    {"[FFFF00][b]DECLINE & CONTINUE[-]\n[sup]UNPERSONALISED[/B][/sup]",
     {"FFFF00FFb:DECLINE & CONTINUE", "|", W + "bs:UNPERSONALISED"}},
    {"[FFFF00]CLOSE[-]\n[sup]PREFERENCES[/sup]",
     {"FFFF00FF:CLOSE", "|", W + "s:PREFERENCES"}},
    {"[FF6600]BAD.. NOT FUN AT ALL![-]", {"FF6600FF:BAD.. NOT FUN AT ALL!"}},
    {"THANKS FOR DOWNLOADING OUR GAME!\n[FFFFFFAA]HAVE YOU ENJOYED PLAYING VANDRELL SO FAR?[-]",
     {W + ":THANKS FOR DOWNLOADING OUR GAME!", "|", "FFFFFFAA:HAVE YOU ENJOYED PLAYING VANDRELL SO FAR?"}},
    {"HERE'S A BONUS FOR YOUR EXTREME BIKING SKILLS!\n[sup][FFFFFFAA]YOU'VE JUST EARNED +5,000 "
     "CR![-][/sup]",
     {W + ":HERE'S A BONUS FOR YOUR EXTREME BIKING SKILLS!", "|",
      "FFFFFFAAs:YOU'VE JUST EARNED +5,000 CR!"}},
    {"[FFEE00][b]1234.5[/b][-] total miles driven\n[sup][FFBB00]12.5[-] this session[/sup]",
     {"FFEE00FFb:1234.5", W + ": total miles driven", "|", "FFBB00FFs:12.5", W + "s: this session"}},
    {"COMPLETE ALL OBJECTIVES TO UNLOCK!\nOR UNLOCK IT NOW FOR :credit:500,000",
     {W + ":COMPLETE ALL OBJECTIVES TO UNLOCK!", "|", W + ":OR UNLOCK IT NOW FOR ", W + ":<credit>",
      W + ":500,000"}},
    {"TOTAL: 3/10\n\n[FFFF00]PER MAP:[-]\nZADODIZI: 1/5",
     {W + ":TOTAL: 3/10", "|", "|", "FFFF00FF:PER MAP:", "|", W + ":ZADODIZI: 1/5"}},
    {"[FFFF00]W[-],[FFFF00]A[-] or [FFFF00]arrow keys[-] to turn",
     {"FFFF00FF:W", W + ":,", "FFFF00FF:A", W + ": or ", "FFFF00FF:arrow keys", W + ": to turn"}},
    // Colours nest; six digits keep the alpha of the colour they sit in.
    {"[FF0000]a[00FF00]b[-]c[-]d", {"FF0000FF:a", "00FF00FF:b", "FF0000FF:c", W + ":d"}},
    {"[FFFFFF80]a[FF0000]b[-][-]c", {"FFFFFF80:a", "FF000080:b", W + ":c"}},
    // Stray closers are ignored; what is not a tag stays text.
    {"[-]x[/b][/sup]", {W + ":x"}},
    {"[abc] [FFFF0]x [b", {W + ":[abc] [FFFF0]x [b"}},
    {"a\\nb", {W + ":a", "|", W + ":b"}},
    {"", {}},
};

TEST(MarkupTest, ParsesTheGamesTexts) {
  for (const MarkupCase& c : kCases) {
    EXPECT_EQ(Describe(ParseMarkup(c.text)), c.spans) << c.text;
  }
}

}  // namespace
}  // namespace eng
