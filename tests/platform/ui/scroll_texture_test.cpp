#include <gtest/gtest.h>

#include "support/png_claiming.h"
#include "ui_fixture.h"

namespace eng {
namespace {

class ScrollTest : public UiFixture {
 protected:
  // A 200 x 200 view at the centre over five 100 x 50 items, 60 apart: 290 units of content.
  void SetUp() override {
    GameObject& list = CreateGameObject("list", &root->transform());
    UiPanel& panel = list.AddComponent<UiPanel>();
    panel.clipping = true;
    panel.clipRect = {-100, -100, 200, 200};
    view = &list.AddComponent<UiScrollView>();
    GameObject& content = CreateGameObject("content", &list.transform());
    view->content = &content.transform();
    for (int i = 0; i < 5; ++i) {
      UiSprite& item = Add<UiSprite>("item" + std::to_string(i), {0, 75.0f - 60.0f * i}, {100, 50},
                                     &content.transform());
      item.SetSpriteName("WhiteSquare");
      item.gameObject().AddComponent<UiHitBox>();
      item.gameObject().AddComponent<UiDragScrollView>();
    }
    view->ResetPosition();
  }
  float offset() const { return view->content->localPosition().y; }

  UiScrollView* view = nullptr;
};

TEST_F(ScrollTest, DragsAndWheelStayWithinTheContent) {
  EXPECT_FLOAT_EQ(offset(), 0);  // the top item's edge is at the view's top
  view->DragBy({0, 50});
  EXPECT_FLOAT_EQ(offset(), 50);
  view->DragBy({0, 100});
  EXPECT_FLOAT_EQ(offset(), 90);  // the last item's bottom edge meets the view's bottom
  view->ScrollBy(1);              // wheel away: back towards the top
  EXPECT_FLOAT_EQ(offset(), 50);
  view->DragBy({0, -500});
  EXPECT_FLOAT_EQ(offset(), 0);
  view->DragBy({30, 0});  // a vertical list ignores sideways drags
  EXPECT_FLOAT_EQ(view->content->localPosition().x, 0);
}

TEST_F(ScrollTest, ItemsForwardTheirDragsToTheList) {
  pointers->Press(1, {640, 300});  // item0 is at UI y 75 = pixel 285
  Frame();
  EXPECT_EQ(UiCamera::activeTouches()[0].pressed->name(), "item0");
  pointers->Move(1, {640, 240});  // 60 px up: past the finger threshold
  Frame();
  EXPECT_FLOAT_EQ(offset(), 60);
  pointers->Release(1);
  Frame();
  // Items scrolled out of the view are clipped away from the pointer too.
  EXPECT_EQ(ui.HitTest({640, 285 - 60}), nullptr);
}

TEST_F(ScrollTest, ShortContentRestsAtTheTop) {
  for (int i = 1; i < 5; ++i) CurrentScene().DestroyImmediate(&view->content->Find("item" + std::to_string(i))->gameObject());
  view->DragBy({0, -40});
  EXPECT_FLOAT_EQ(offset(), 0);
  view->DragBy({0, 40});
  EXPECT_FLOAT_EQ(offset(), 0);
}

class TextureTest : public UiFixture {};

TEST_F(TextureTest, ShowsADecodedPictureAndReleasesItWithTheLastWidget) {
  Image picture;
  picture.width = picture.height = 2;
  picture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  UiTexture& advert = Add<UiTexture>("advert", {0, 0}, {64, 64});
  EXPECT_FALSE(advert.LoadImage({1, 2, 3}));
  EXPECT_FALSE(advert.hasImage());
  ASSERT_TRUE(advert.LoadImage(Png::Encode(picture)));
  EXPECT_EQ(advert.imageWidth(), 2);

  UiMesh mesh;
  advert.Fill(mesh, ui.resources(), 1);
  ASSERT_EQ(mesh.quads.size(), 1u);
  UiTextureId id = mesh.quads[0].texture;
  ASSERT_NE(ui.resources().textures().Get(id), nullptr);
  EXPECT_EQ(ui.resources().textures().Get(id)->GetPixel(1, 0), Color32(0, 255, 0, 255));

  GameObject& copy = CurrentScene().Instantiate(advert.gameObject(), &root->transform());
  CurrentScene().DestroyImmediate(&advert.gameObject());
  EXPECT_NE(ui.resources().textures().Get(id), nullptr);  // the copy still shows it
  CurrentScene().DestroyImmediate(&copy);
  EXPECT_EQ(ui.resources().textures().Get(id), nullptr);
}

// A few bytes claiming a huge picture are refused on the header's size, and the old picture stays.
TEST_F(TextureTest, RefusesAPictureLongerThanTheSideLimitAndKeepsTheOldOne) {
  UiTexture& advert = Add<UiTexture>("advert", {0, 0}, {64, 64});
  auto Blank = [](int width, int height) {
    return Png::Encode(Image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 90)});
  };
  ASSERT_TRUE(advert.LoadImage(Blank(2, 2)));
  constexpr int kLimit = UiTexture::kMaxImageSide;
  const std::vector<std::vector<uint8_t>> refused = {test::PngClaiming(20000, 20000), Blank(kLimit + 1, 1),
                                                     Blank(1, kLimit + 1)};
  for (size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(advert.LoadImage(refused[i])) << "case " << i;
    EXPECT_EQ(advert.imageWidth(), 2);
  }
  ASSERT_TRUE(advert.LoadImage(Blank(kLimit, 1)));
  EXPECT_EQ(advert.imageWidth(), kLimit);
}

}  // namespace
}  // namespace eng
