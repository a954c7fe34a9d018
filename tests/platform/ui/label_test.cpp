#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_fixture.h"

namespace eng {
namespace {

class LabelTest : public UiFixture {
 protected:
  UiLabel& Label(const std::string& text, TextOverflow overflow, Vector2 size = {200, 100}) {
    UiLabel& l = Add<UiLabel>("label", {0, 0}, size);
    l.SetOverflow(overflow);
    l.SetText(text);
    return l;
  }
  float WidthOf(const std::string& text) {
    return Label(text, TextOverflow::ResizeFreely).printedSize().x;
  }
};

TEST_F(LabelTest, MeasuresLinesAndStyles) {
  UiLabel& one = Label("HELLO", TextOverflow::ResizeFreely);
  EXPECT_GT(one.printedSize().x, 50);
  EXPECT_FLOAT_EQ(one.printedSize().y, 24 * 1.2f);
  EXPECT_EQ(one.width(), std::ceil(one.printedSize().x));  // free labels take their text's size

  UiLabel& two = Label("HELLO\nTHERE", TextOverflow::ResizeFreely);
  EXPECT_EQ(two.lineCount(), 2);
  EXPECT_FLOAT_EQ(two.printedSize().y, 2 * 24 * 1.2f);

  float plain = WidthOf("WWW");
  EXPECT_GT(WidthOf("[b]WWW[/b]"), plain);
  EXPECT_NEAR(WidthOf("[sup]WWW[/sup]"), plain * 0.75f, 1.0f);
  EXPECT_FLOAT_EQ(WidthOf("[FF0000]WWW[-]"), plain);  // colour tags take no room
  EXPECT_GT(WidthOf(":credit:"), 10);
}

TEST_F(LabelTest, WrapsAtSpacesAndShrinksToFit) {
  const std::string text = "COMPLETE ALL OBJECTIVES TO UNLOCK OR UNLOCK IT NOW FOR :credit:500,000";
  UiLabel& wrapped = Label(text, TextOverflow::Wrap, {300, 10});
  EXPECT_GT(wrapped.lineCount(), 1);
  EXPECT_LE(wrapped.printedSize().x, 300.01f);
  EXPECT_FLOAT_EQ(wrapped.height(), std::ceil(wrapped.printedSize().y));  // height follows

  UiLabel& shrunk = Label(text, TextOverflow::Shrink, {300, 60});
  EXPECT_LT(shrunk.printedFontSize(), 24);
  EXPECT_LE(shrunk.printedSize().y, 60.01f);
  EXPECT_LE(shrunk.printedSize().x, 300.01f);
  EXPECT_EQ(shrunk.width(), 300);  // a shrinking label keeps its rectangle

  // A word longer than the line breaks inside the word.
  UiLabel& longWord = Label("ABCDEFGHIJKLMNOPQRSTUVWXYZ", TextOverflow::Wrap, {100, 10});
  EXPECT_GT(longWord.lineCount(), 2);
  EXPECT_LE(longWord.printedSize().x, 100.01f);
}

// Shrinking finds the largest whole size that fits, the same as stepping down one unit would,
// but in a few layouts even from the largest sizes; sizes past drawing are clamped, not crashed on.
TEST_F(LabelTest, ShrinkFindsTheLargestFittingSizeFromAnySize) {
  const std::string text = "COMPLETE ALL OBJECTIVES TO UNLOCK OR UNLOCK IT NOW FOR :credit:500,000";
  UiLabel& reference = Label(text, TextOverflow::Shrink, {300, 60});
  const float fitting = reference.printedFontSize();
  for (float size : {fitting, fitting + 1, 24.0f, 40.5f, 999.0f}) {
    SCOPED_TRACE(size);
    UiLabel& l = Label(text, TextOverflow::Shrink, {300, 60});
    l.SetFontSize(size);
    EXPECT_EQ(l.printedFontSize(), size >= fitting ? fitting : size);
  }
  // The next size up does not fit: it is the largest.
  UiLabel& above = Label(text, TextOverflow::Wrap, {300, 10});
  above.SetFontSize(fitting + 1);
  EXPECT_GT(above.printedSize().y, 60.01f);

  for (float size : {2147483647.0f, 1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                     -5.0f}) {
    SCOPED_TRACE(size);
    UiLabel& shrunk = Label(text, TextOverflow::Shrink, {300, 60});
    shrunk.SetFontSize(size);
    EXPECT_EQ(shrunk.printedFontSize(), std::isnan(size) || size < 1 ? 1.0f : fitting);
    UiLabel& free = Label("W", TextOverflow::ResizeFreely);
    free.SetFontSize(size);
    UiMesh mesh;
    free.Fill(mesh, ui.resources(), 4);
    EXPECT_LE(free.printedFontSize(), UiLabel::kMaxFontSize);
  }
}

// A label coming back to a text it showed before (a speedometer) shows that text's own layout and
// size, also after its settings changed and after more texts than it keeps went by.
TEST_F(LabelTest, TextsShownAgainKeepTheirOwnLayout) {
  for (TextOverflow overflow : {TextOverflow::ResizeFreely, TextOverflow::Wrap, TextOverflow::Shrink}) {
    SCOPED_TRACE(static_cast<int>(overflow));
    auto fresh = [&](const std::string& text, float fontSize) {
      UiLabel& l = Label(text, overflow, {120, 40});
      l.SetFontSize(fontSize);
      return std::pair{l.printedSize(), l.lineCount()};
    };
    UiLabel& l = Label("1 MPH", overflow, {120, 40});
    const std::string texts[] = {"1 MPH", "WWWW WWWW WWWW", "1 MPH", "7", "WWWW WWWW WWWW"};
    for (float fontSize : {24.0f, 40.0f}) {
      l.SetFontSize(fontSize);
      for (const std::string& text : texts) {
        l.SetText(text);
        auto [size, lines] = fresh(text, fontSize);
        EXPECT_EQ(l.printedSize(), size) << text;
        EXPECT_EQ(l.lineCount(), lines) << text;
        if (overflow == TextOverflow::ResizeFreely) {
          EXPECT_EQ(l.width(), std::ceil(size.x)) << text;
        }
      }
    }
    for (int i = 0; i < 60; ++i) {
      l.SetText(std::to_string(i));
      l.printedSize();
    }
    l.SetText("WWWW WWWW WWWW");
    EXPECT_EQ(l.printedSize(), fresh("WWWW WWWW WWWW", 40).first);
  }
}

TEST_F(LabelTest, GlyphsCarryTheirMarkupColourTimesTheTint) {
  UiLabel& l = Label("[FF0000]A[-]B", TextOverflow::ResizeFreely);
  l.SetColor({1, 1, 1, 0.5f});
  UiMesh mesh;
  l.Fill(mesh, ui.resources(), 1);
  ASSERT_EQ(mesh.quads.size(), 2u);
  EXPECT_EQ(mesh.quads[0].color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(mesh.quads[1].color, Color(1, 1, 1, 0.5f));
  EXPECT_LT(mesh.quads[0].max.x, mesh.quads[1].max.x);
  EXPECT_EQ(mesh.quads[0].texture, ui.resources().glyphs().texture());
}

TEST_F(LabelTest, EverySpriteTheScreensNameIsInTheAtlas) {
  const char* names[] = {"Btn_Good_s", "Btn_Good_n", "WhiteSquare", "Checkbox_on", "Checkbox_off",
                         "Gas Station", "Motorbike", "paint-bucket", "wheel", "light", "donut",
                         "badge", "stunt_jump", "cash", "credit", "fuel", "siren", "camera",
                         "pause", "garage", "arrow_up", "arrow_down", "arrow_left", "arrow_right",
                         "star", "star_empty", "pedal_accelerator", "pedal_brake", "steer_left",
                         "steer_right", "steering_wheel"};
  const UiAtlas& atlas = ui.resources().atlas();
  for (const char* name : names) {
    const SpriteInfo* s = atlas.Find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_LE(s->x + s->width, atlas.width());
    EXPECT_LE(s->y + s->height, atlas.height());
  }
  EXPECT_TRUE(atlas.Find("Btn_Good_n")->sliced());
}

TEST_F(LabelTest, SlicedSpritesKeepTheirCorners) {
  UiSprite& s = Add<UiSprite>("button", {0, 0}, {300, 80});
  s.SetSpriteName("Btn_Good_n");
  s.type = SpriteType::Sliced;
  UiMesh mesh;
  s.Fill(mesh, ui.resources(), 1);
  ASSERT_EQ(mesh.quads.size(), 9u);
  const UiQuad& corner = mesh.quads[0];  // bottom-left
  EXPECT_FLOAT_EQ(corner.max.x - corner.min.x, 16);
  EXPECT_FLOAT_EQ(corner.max.y - corner.min.y, 16);
  const UiQuad& centre = mesh.quads[4];
  EXPECT_FLOAT_EQ(centre.max.x - centre.min.x, 300 - 32);
}

TEST_F(LabelTest, PanelAndParentAlphaMultiply) {
  GameObject& group = CreateGameObject("group", &root->transform());
  UiPanel& panel = group.AddComponent<UiPanel>();
  panel.SetAlpha(0.5f);
  UiWidget& container = Add<UiWidget>("container", {0, 0}, {10, 10}, &group.transform());
  container.SetAlpha(0.5f);
  UiSprite& child = Add<UiSprite>("child", {0, 0}, {10, 10}, &container.transform());
  child.SetColor({1, 0, 0, 0.8f});
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.2f);
  EXPECT_FLOAT_EQ(child.drawColor().r, 1);

  // A panel sharing its object with a widget still fades what is below it.
  UiWidget& message = Add<UiWidget>("message", {0, 0}, {10, 10});
  message.gameObject().AddComponent<UiPanel>().SetAlpha(0.25f);
  UiLabel& text = Add<UiLabel>("text", {0, 0}, {10, 10}, &message.transform());
  EXPECT_FLOAT_EQ(text.drawColor().a, 0.25f);
}

// The final alpha is kept between draws: every change above a widget must still reach it.
TEST_F(LabelTest, KeptAlphaFollowsChangesAbove) {
  GameObject& group = CreateGameObject("group", &root->transform());
  UiPanel& panel = group.AddComponent<UiPanel>();
  UiWidget& container = Add<UiWidget>("container", {0, 0}, {10, 10}, &group.transform());
  UiSprite& child = Add<UiSprite>("child", {0, 0}, {10, 10}, &container.transform());
  EXPECT_FLOAT_EQ(child.drawColor().a, 1);

  panel.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.5f);
  container.SetColor({1, 1, 1, 0.5f});
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.25f);

  // Moved out from under the panel, then a panel added to its new parent.
  child.transform().SetParent(&root->transform());
  EXPECT_FLOAT_EQ(child.drawColor().a, 1);
  child.transform().SetParent(&container.transform());
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.25f);
  container.gameObject().AddComponent<UiPanel>().SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.125f);

  // A panel marked for destruction no longer fades what is below it.
  Destroy(panel);
  EXPECT_FLOAT_EQ(child.drawColor().a, 0.25f);
}

}  // namespace
}  // namespace eng
