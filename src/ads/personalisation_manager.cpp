#include "ads/personalisation_manager.h"

#include "ads/ad_manager.h"
#include "services/jar_loader.h"
#include "session/game_manager.h"
#include "ui/click_lock_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

namespace {

struct SwitchRow {
  Color panel;
  const char* panelText;
  float knobLeft, knobRight;  // anchors across the track
  Color track;
  const char* continueText;
  const char* switchText;
};

const SwitchRow kEnabled{
    Color(0.1803922f, 0.654902f, 0.2335321f, 1),
    N_("Awesome! Personalisation is currently enabled, this allows us to deliver relavent personalised content and "
       "improve the game!"),
    0, 0.5f, Color(0.268698f, 0.764151f, 0.1477839f, 1),
    N_("[FFFF00][b]AGREE & CONTINUE[-]\n[sup]PERSONALISED[/B][/sup]"), N_("[b]PERSONALISED ADVERTS: ON[/b]")};

const SwitchRow kDisabled{
    Color(0.654902f, 0.2068862f, 0.1803922f, 1),
    N_("Oh no! Personalisation is currently disabled, content delivered to you won't be personalised; negatively "
       "affecting your experience!"),
    0.5f, 1, Color(0.7647059f, 0.2293955f, 0.1490196f, 1),
    N_("[FFFF00][b]DECLINE & CONTINUE[-]\n[sup]UNPERSONALISED[/B][/sup]"), N_("[b]PERSONALISED ADVERTS: OFF[/b]")};

constexpr const char* kOpenPreferencesText = N_("[FFFF00]CLOSE[-]\n[sup]PREFERENCES[/sup]");
constexpr const char* kClosedPreferencesText = N_("[FFFF00]MANAGE[-]\n[sup]PREFERENCES[/sup]");

template <typename T>
T* PartOf(Transform& root, std::string_view name) {
  Transform* found = root.FindDeep(name);
  return found ? found->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void PersonalisationManager::Awake() {
  ClaimFirstInstance(instance, this);
  authToken_ = OnAuthRequestComplete.Subscribe([this](TrackingAuthStatus) {
    if (ClickLockManager* lock = ClickLockManager::Instance) lock->HideClickLock();
    EndPersonalisationFlow();
  });
}

// The game may open the screen itself, so the layout shows the current row from the start.
void PersonalisationManager::Start() {
  WireFromLayout();
  ResetScreen();
}

void PersonalisationManager::ResetScreen() {
  isManagePreferencesOpen = false;
  if (personalisationSettingsTween) personalisationSettingsTween->Sample(0);
  if (managePreferencesButtonLabel) managePreferencesButtonLabel->SetText(kClosedPreferencesText);
  ApplySwitchState();
}

void PersonalisationManager::OnDestroy() {
  OnAuthRequestComplete.Unsubscribe(authToken_);
  ReleaseInstance(instance, this);
}

// The game's consent layout names its parts; references set by hand win.
void PersonalisationManager::WireFromLayout() {
  GameObject* ui = gameObject().scene().Find("UI");
  Transform* screen = ui ? ui->transform().FindDeep("ConsentScreen") : nullptr;
  if (!screen) return;
  if (!explanationLabel) explanationLabel = PartOf<UiLabel>(*screen, "ConsentBody");
  if (!personalisationSettingsLabel) personalisationSettingsLabel = PartOf<UiLabel>(*screen, "ConsentStatusText");
  if (!personalisationSliderBackground)
    personalisationSliderBackground = PartOf<UiWidget>(*screen, "ConsentSwitchTrack");
  if (!personalisationSliderForeground)
    personalisationSliderForeground = PartOf<UiWidget>(*screen, "ConsentSwitchKnob");
  if (!personalisationSettingsBackground)
    personalisationSettingsBackground = PartOf<UiWidget>(*screen, "ConsentPreferencesBackground");
  if (!personalisationSettingsTween)
    personalisationSettingsTween = PartOf<UiTweener>(*screen, "ConsentPreferencesPanel");
  if (!switchStateLabel) switchStateLabel = PartOf<UiLabel>(*screen, "ConsentStatus");
  if (!continueButtonLabel) continueButtonLabel = PartOf<UiLabel>(*screen, "ConsentContinueLabel");
  if (!managePreferencesButtonLabel)
    managePreferencesButtonLabel = PartOf<UiLabel>(*screen, "ConsentPreferencesLabel");
  if (!managePreferencesButton) {
    if (Transform* button = screen->FindDeep("ConsentPreferences")) managePreferencesButton = &button->gameObject();
  }
}

void PersonalisationManager::OnManagePreferencesClicked() {
  isManagePreferencesOpen = !isManagePreferencesOpen;
  if (personalisationSettingsTween) personalisationSettingsTween->Play(isManagePreferencesOpen);
  if (managePreferencesButtonLabel)
    managePreferencesButtonLabel->SetText(isManagePreferencesOpen ? kOpenPreferencesText : kClosedPreferencesText);
}

void PersonalisationManager::OnPreferenceToggled() {
  isPersonalisationEnabled = !isPersonalisationEnabled;
  ApplySwitchState();
}

void PersonalisationManager::ApplySwitchState() {
  const SwitchRow& row = isPersonalisationEnabled ? kEnabled : kDisabled;
  if (personalisationSettingsBackground) personalisationSettingsBackground->SetColor(row.panel);
  if (personalisationSettingsLabel) personalisationSettingsLabel->SetText(row.panelText);
  if (personalisationSliderForeground) {
    personalisationSliderForeground->leftAnchor.relative = row.knobLeft;
    personalisationSliderForeground->rightAnchor.relative = row.knobRight;
    personalisationSliderForeground->ResetAnchors();
  }
  if (personalisationSliderBackground) personalisationSliderBackground->SetColor(row.track);
  if (continueButtonLabel) continueButtonLabel->SetText(row.continueText);
  if (switchStateLabel) switchStateLabel->SetText(row.switchText);
}

void PersonalisationManager::OnContinueButtonClicked() {
  HideAdPersonalisationScreen();
  EndPersonalisationFlow();
}

void PersonalisationManager::ShowAdPersonalisationScreen() {
  // Every visit starts from the personalised position, with the panel closed.
  isPersonalisationEnabled = true;
  ResetScreen();
  if (ScreenManager* screens = ScreenManager::instance)
    screens->SetScreen(ScreenManager::ScreenType::AdPersonalisation, true, true);
}

void PersonalisationManager::HideAdPersonalisationScreen() {
  if (ScreenManager* screens = ScreenManager::instance)
    screens->HideScreen(ScreenManager::ScreenType::AdPersonalisation);
}

void PersonalisationManager::EndPersonalisationFlow() {
  if (isPersonalisationEnabled) {
    if (AdManager* ads = AdManager::instance) ads->SetPersonalisationGranted(true);
  }
  if (GameManager* game = GameManager::Instance) game->ContinuePastAdPersonalisation();
}

void PersonalisationManager::RequestTrackingAuth() { OnAuthRequestComplete.Raise(TrackingAuthStatus::NOT_DETERMINED); }

Routine PersonalisationManager::RequestTrackingAuthBehindOverlay() {
  if (ClickLockManager* lock = ClickLockManager::Instance) lock->ShowClickLock("Hold on!", true, false, false, false, false);
  co_await NextFrame{};
  RequestTrackingAuth();
}

// No Android system build here; the desktop reports no SDK level.
int PersonalisationManager::GetMajorDeviceVersion() const { return 0; }

void PersonalisationManager::OpenSettingsApp() { JarLoader::OpenSettingApp(); }

}  // namespace vandrell
