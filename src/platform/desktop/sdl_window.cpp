#include "platform/desktop/sdl_window.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/desktop/app_icon.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace eng {
namespace {

// The same drawing as the installed icons, so the task bar shows it even when the game runs
// from a build folder with no icon theme entry.
void SetIcon(SDL_Window* window) {
  Image icon = DrawAppIcon(64);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::shared_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height, bool offscreen,
                                           bool vsync, bool fullScreen) {
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::shared_ptr<SdlWindow> w(new SdlWindow());
  w->offscreen_ = offscreen;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  SetIcon(w->window_);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Error(std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (!offscreen) SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  w->vSync_ = vsync;
  Screen::SetVSync(vsync);
  w->RefreshSize();
  Screen::ReportFullScreen(fullScreen && !offscreen);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* SdlWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::RefreshSize() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (pw <= 0 || ph <= 0) SDL_GetWindowSize(window_, &pw, &ph);
  pixelScale_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  float dpi = 96.0f * pixelScale_;
  float ddpi = 0;
  if (!offscreen_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    dpi = ddpi;
  }
  Screen::SetSize(pw, ph, dpi);
}

void SdlWindow::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          RefreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (Engine* engine = Engine::CurrentOrNull()) engine->SetApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Engine* engine = Engine::CurrentOrNull()) engine->SetApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          // Restored also follows un-maximising; only a minimised window was paused.
          const bool minimized = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
          Engine* engine = Engine::CurrentOrNull();
          if (engine && minimized != minimized_) engine->SetApplicationPause(minimized);
          minimized_ = minimized;
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlWindow::ApplyFullScreenRequest() {
  const bool on = Screen::fullScreenRequested();
  const bool exclusive = on && Screen::exclusiveFullScreen();
  if (offscreen_ || (on == Screen::fullScreen() && exclusive == exclusive_)) return;
  exclusive_ = exclusive;
  const Uint32 mode = !on ? 0 : exclusive ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (exclusive) {
    // Exclusive full screen at the desktop's own resolution.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0)
      SDL_SetWindowDisplayMode(window_, &desktop);
  }
  if (SDL_SetWindowFullscreen(window_, mode) == 0) {
    Screen::ReportFullScreen(on);
    RefreshSize();
  } else {
    Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
    Screen::ReportFullScreen(!on);
  }
}

void SdlWindow::ApplyVSyncRequest() {
  if (offscreen_ || Screen::vSync() == vSync_) return;
  vSync_ = Screen::vSync();
  if (SDL_GL_SetSwapInterval(vSync_ ? 1 : 0) != 0)
    Log::Warning(std::string("Cannot change vsync: ") + SDL_GetError());
}

void SdlWindow::ApplySleepRequest() {
  const bool neverSleep = Screen::neverSleep();
  if (offscreen_ || neverSleep == (SDL_IsScreenSaverEnabled() == SDL_FALSE)) return;
  if (neverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void WindowSystem::AfterFrame() {
  if (Input::GetKeyDown(KeyCode::F11)) Screen::SetFullScreen(!Screen::fullScreen());
  window_->ApplyFullScreenRequest();
  window_->ApplyVSyncRequest();
  window_->ApplySleepRequest();
}

}  // namespace eng
