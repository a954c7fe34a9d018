#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "platform/engine.h"
#include "platform/text/catalogue.h"
#include "platform/ui/ui_fixture.h"
#include "support/temp_folder.h"

namespace eng {
namespace {

TEST(PoFileTest, ReadsEntriesEscapesAndContinuedLinesAndSkipsUntranslatedOrFuzzyOnes) {
  std::string error;
  const auto po = PoFile::Parse(R"(# a comment
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#: data/ui/screens/popup.json
msgid "OK"
msgstr "Gut"

msgid "TWO\nLINES \"quoted\""
msgstr "ZWEI\n"
"ZEILEN \"zitiert\""

msgid "UNTRANSLATED"
msgstr ""

#, fuzzy
msgid "GUESSED"
msgstr "Geraten"
)",
                                &error);
  ASSERT_TRUE(po) << error;
  EXPECT_EQ(*po->Find("OK"), "Gut");
  EXPECT_EQ(*po->Find("TWO\nLINES \"quoted\""), "ZWEI\nZEILEN \"zitiert\"");
  EXPECT_EQ(po->Find("UNTRANSLATED"), nullptr);
  EXPECT_EQ(po->Find("GUESSED"), nullptr);
  EXPECT_EQ(po->ids().size(), 4u);

  for (const char* broken : {"msgstr \"x\"\n", "msgid \"a\nmsgstr \"b\"\n", "msgid \"a\"\nmsgstr \"\\q\"\n", "hello\n"}) {
    EXPECT_FALSE(PoFile::Parse(broken, &error)) << broken;
    EXPECT_NE(error.find("line"), std::string::npos);
  }
}

class CatalogueTest : public UiFixture {
 protected:
  CatalogueTest() {  // a content folder of its own with a two-text template
    std::filesystem::create_directories(content / "i18n");
    std::ofstream(content / "i18n" / "texts.pot") << "msgid \"GARAGE\"\nmsgstr \"\"\n\nmsgid \"RIDE!\"\nmsgstr \"\"\n";
    std::ofstream(content / "i18n" / "de.po") << "msgid \"GARAGE\"\nmsgstr \"WERKSTATT\"\n"
                                              << "msgid \"{0} miles of {1}\"\nmsgstr \"{1}: {0} Meilen\"\n"
                                              << "msgid \"BIKE {0} / {1}\"\nmsgstr \"BIKE {0}\"\n";
    std::ofstream(content / "i18n" / "ar.po") << "msgid \"GARAGE\"\nmsgstr \"المرآب\"\n"
                                              << "msgid \"{0} miles of {1}\"\nmsgstr \"{0} ميل من {1}\"\n";
    listener_ = Log::AddListener([this](LogType, std::string_view message, std::string_view) {
      lines_.emplace_back(message);
    });
  }
  ~CatalogueTest() override {
    Log::RemoveListener(listener_);
    Catalogue::SetLanguage(content, "en");
  }
  int Reports(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines_) n += line.find("\"" + text + "\"") != std::string::npos;
    return n;
  }
  eng::test::TempFolder folder;
  std::filesystem::path content = folder.path();
  std::vector<std::string> lines_;
  int listener_ = 0;
};

TEST_F(CatalogueTest, AMissingTextFallsBackToEnglishAndIsReportedOnce) {
  Catalogue::SetLanguage(content, "de");
  EXPECT_EQ(Catalogue::language(), "de");
  EXPECT_EQ(Catalogue::Translate("GARAGE"), "WERKSTATT");
  EXPECT_EQ(Catalogue::Translate("RIDE!"), "RIDE!");
  EXPECT_EQ(Catalogue::Translate("RIDE!"), "RIDE!");
  EXPECT_EQ(Reports("RIDE!"), 1);
  EXPECT_EQ(Catalogue::Translate("10,000"), "10,000") << "not a catalogue text: shown as it is";
  EXPECT_EQ(Reports("10,000"), 0);

  Catalogue::SetLanguage(content, "xx");  // no such catalogue
  EXPECT_EQ(Catalogue::language(), "en");
  EXPECT_EQ(Catalogue::Translate("GARAGE"), "GARAGE");
}

TEST_F(CatalogueTest, ALabelShowsTheNewLanguageAtOnce) {
  UiLabel& label = Add<UiLabel>("title", {0, 0}, {600, 80});
  label.SetOverflow(TextOverflow::ResizeFreely);
  label.SetText("GARAGE");
  const float english = label.printedSize().x;
  Catalogue::SetLanguage(content, "de");
  EXPECT_GT(label.printedSize().x, english * 1.2f) << "WERKSTATT is wider";
  EXPECT_EQ(label.text(), "GARAGE") << "the key stays English";
}

TEST_F(CatalogueTest, ARightToLeftLanguageMirrorsWhereWidgetsAreDrawnAndTouched) {
  // A button on the left half (the screen is 1280 UI units wide, centred on 0).
  UiSprite& button = Add<UiSprite>("button", {-400, 0}, {100, 100});
  button.SetSpriteName("arrow_left");
  button.gameObject().AddComponent<UiHitBox>();
  UiSprite& kept = Add<UiSprite>("kept", {-400, 200}, {100, 100});
  kept.gameObject().AddComponent<UiHitBox>();
  kept.gameObject().AddComponent<UiKeepLeftToRight>();
  const Vector2 left{240, 360}, right{1040, 360}, keptAt{240, 160};  // pixels, top-left origin
  EXPECT_EQ(ui.HitTest(left), &button.gameObject());
  EXPECT_EQ(ui.HitTest(right), nullptr);

  Catalogue::SetLanguage(content, "ar");
  ASSERT_TRUE(Catalogue::rightToLeft());
  EXPECT_EQ(ui.HitTest(right), &button.gameObject());
  EXPECT_EQ(ui.HitTest(left), nullptr);
  EXPECT_EQ(ui.HitTest(keptAt), &kept.gameObject()) << "kept where the layout put it";
  Frame();
  const Vertex2D* leftmost = nullptr;
  const Vertex2D* rightmost = nullptr;
  for (const Vertex2D& v : Draw2DState::queue().vertices) {
    if (v.position.y < 300 || v.position.y > 420) continue;
    if (!leftmost || v.position.x < leftmost->position.x) leftmost = &v;
    if (!rightmost || v.position.x > rightmost->position.x) rightmost = &v;
  }
  ASSERT_NE(leftmost, nullptr);
  EXPECT_GT(leftmost->position.x, 980) << "drawn at its mirror place only";
  EXPECT_GT(leftmost->uv.x, rightmost->uv.x) << "the arrow is turned round: it points the reading way";
}

TEST_F(CatalogueTest, GermanWritesNumbersItsOwnWayAndLeavesMarkupAlone) {
  struct Case {
    const char *shown, *german;
  };
  const Case cases[] = {
      {"10,000", "10.000"},
      {"[FFFF00]+:credit:1,000[-]", "[FFFF00]+:credit:1.000[-]"},
      {"12.5 miles", "12,5 miles"},
      {"[FF0000AA]3, 4 and 5.[-]", "[FF0000AA]3, 4 and 5.[-]"},  // a comma or stop beside a space is not inside a number
      {"1,234,567", "1.234.567"},
  };
  Catalogue::SetLanguage(content, "de");
  for (const Case& c : cases) EXPECT_EQ(Catalogue::LocaliseNumbers(c.shown), c.german) << c.shown;
  Catalogue::SetLanguage(content, "ar");
  EXPECT_EQ(Catalogue::LocaliseNumbers("10,000"), "10,000");
}

TEST_F(CatalogueTest, AnAssembledTextIsTranslatedThenFilledAndShowsItsNumbersTheLanguagesWay) {
  const std::vector<std::string> pieces{ThousandsText(12345) + ".5", "[FFFF00]ZADODIZI[-]"};
  struct Case {
    const char *language, *shown;
  };
  const Case cases[] = {
      {"en", "12,345.5 miles of [FFFF00]ZADODIZI[-]"},
      {"de", "[FFFF00]ZADODIZI[-]: 12.345,5 Meilen"},  // the translation puts the pieces its own way round
      {"ar", "12,345.5 ميل من [FFFF00]ZADODIZI[-]"},
  };
  for (const Case& c : cases) {
    Catalogue::SetLanguage(content, c.language);
    EXPECT_EQ(Catalogue::Show(Catalogue::Format("{0} miles of {1}", pieces)), c.shown) << c.language;
  }
  Catalogue::SetLanguage(content, "en");
  EXPECT_EQ(Catalogue::Format("BIKE {0} / {1}", {"1", "4"}), "BIKE 1 / 4");
  EXPECT_EQ(Catalogue::Format("{0} and {2}, not {x} or {}", {"a", "b"}), "a and {2}, not {x} or {}")
      << "a placeholder without a piece and braces that are none stay as written";

  Catalogue::SetLanguage(content, "de");
  EXPECT_EQ(Catalogue::Format("BIKE {0} / {1}", {"1", "4"}), "BIKE 1 / 4") << "a translation that drops a piece is not used";
  EXPECT_EQ(Catalogue::Format("BIKE {0} / {1}", {"2", "4"}), "BIKE 2 / 4");
  EXPECT_EQ(Reports("BIKE {0} / {1}"), 1);
}

TEST(CatalogueSystemTest, TheSystemLanguageComesFromTheLocale) {
  struct Case {
    const char *all, *lang, *expected;
  };
  for (const Case c : {Case{"", "de_DE.UTF-8", "de"}, {"ja_JP.UTF-8", "de_DE", "ja"}, {"", "C.UTF-8", "en"},
                       {"", "", "en"}, {"ar", "", "ar"}}) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(Catalogue::SystemLanguage(), c.expected) << c.all << " " << c.lang;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

}  // namespace
}  // namespace eng
