#include "ads/personalisation_manager.h"

#include <gtest/gtest.h>

#include "ads/ad_fixture.h"

namespace vandrell {
namespace {

class PersonalisationTest : public test::AdTest {
 protected:
  PersonalisationManager& Screen() {
    MakeAds({});
    ads->gameObject().SetActive(true);
    GameObject& object = Create("Consent");
    auto& consent = object.AddComponent<PersonalisationManager>();
    consent.personalisationSettingsBackground = &Create("Panel").AddComponent<UiSprite>();
    consent.personalisationSettingsLabel = &Create("PanelText").AddComponent<UiLabel>();
    consent.personalisationSliderForeground = &Create("Knob").AddComponent<UiSprite>();
    consent.personalisationSliderBackground = &Create("Track").AddComponent<UiSprite>();
    consent.continueButtonLabel = &Create("Continue").AddComponent<UiLabel>();
    consent.managePreferencesButtonLabel = &Create("Manage").AddComponent<UiLabel>();
    consent.ShowAdPersonalisationScreen();
    return consent;
  }

  bool GrantedAtNextLaunch() {
    Restart();
    MakeAds({});
    ads->gameObject().SetActive(true);
    return ads->isGrantedPersonalisation;
  }
};

TEST_F(PersonalisationTest, ContinuingWithoutTouchingTheSwitchGrantsForGood) {
  Screen().OnContinueButtonClicked();
  EXPECT_TRUE(ads->isGrantedPersonalisation);
  EXPECT_EQ(PlayerPrefs::GetInt("personalisation_granted"), 1);
  EXPECT_TRUE(GrantedAtNextLaunch());
}

TEST_F(PersonalisationTest, ToggledOnceTheChoiceDeclinesAndTheScreenComesBack) {
  PersonalisationManager& consent = Screen();
  consent.OnPreferenceToggled();
  EXPECT_EQ(consent.continueButtonLabel->text(), "[FFFF00][b]DECLINE & CONTINUE[-]\n[sup]UNPERSONALISED[/B][/sup]");
  EXPECT_FLOAT_EQ(consent.personalisationSliderForeground->leftAnchor.relative, 0.5f);
  EXPECT_FLOAT_EQ(consent.personalisationSliderForeground->rightAnchor.relative, 1);
  consent.OnContinueButtonClicked();
  EXPECT_FALSE(ads->isGrantedPersonalisation);
  EXPECT_FALSE(GrantedAtNextLaunch());
}

TEST_F(PersonalisationTest, TogglingTwiceRestoresTheEnabledRow) {
  PersonalisationManager& consent = Screen();
  const std::string panelText = consent.personalisationSettingsLabel->text();
  const Color track = consent.personalisationSliderBackground->color();
  consent.OnPreferenceToggled();
  EXPECT_NE(consent.personalisationSettingsLabel->text(), panelText);
  consent.OnPreferenceToggled();
  EXPECT_TRUE(consent.isPersonalisationEnabled);
  EXPECT_EQ(consent.personalisationSettingsLabel->text(), panelText);
  EXPECT_EQ(panelText.rfind("Awesome! Personalisation is currently enabled", 0), 0u);
  EXPECT_FLOAT_EQ(consent.personalisationSliderBackground->color().g, track.g);
  EXPECT_FLOAT_EQ(consent.personalisationSettingsBackground->color().r, 0.1803922f);
  EXPECT_FLOAT_EQ(consent.personalisationSliderForeground->leftAnchor.relative, 0);
  EXPECT_FLOAT_EQ(consent.personalisationSliderForeground->rightAnchor.relative, 0.5f);
  EXPECT_EQ(consent.continueButtonLabel->text(), "[FFFF00][b]AGREE & CONTINUE[-]\n[sup]PERSONALISED[/B][/sup]");
}

TEST_F(PersonalisationTest, ThePreferenceButtonOpensAndClosesThePanel) {
  PersonalisationManager& consent = Screen();
  consent.OnManagePreferencesClicked();
  EXPECT_EQ(consent.managePreferencesButtonLabel->text(), "[FFFF00]CLOSE[-]\n[sup]PREFERENCES[/sup]");
  consent.OnManagePreferencesClicked();
  EXPECT_EQ(consent.managePreferencesButtonLabel->text(), "[FFFF00]MANAGE[-]\n[sup]PREFERENCES[/sup]");
}

TEST_F(PersonalisationTest, TheTrackingRequestAnswersAtOnceAndEndsTheFlow) {
  PersonalisationManager& consent = Screen();
  EXPECT_EQ(consent.GetAuthStatus(), PersonalisationManager::TrackingAuthStatus::NOT_DETERMINED);
  consent.RequestTrackingAuth();
  EXPECT_TRUE(ads->isGrantedPersonalisation);
}

}  // namespace
}  // namespace vandrell
