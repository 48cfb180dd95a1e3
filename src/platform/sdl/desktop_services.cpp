/*
 * Carries out the scene's requests for sounds, web addresses and pictures on the desktop. Sound
 * calls go straight on to the mixer. SetPictures must come before the first CapturePicture, which
 * otherwise fails with a message.
 */
#include "platform/sdl/desktop_services.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace fs::sdl {

// A failed open is logged and not fatal: Mixer::Play does nothing while the mixer is closed.
DesktopServices::DesktopServices(bool withSound) {
    if (!withSound) return;
    std::string why;
    if (!mixer_.Open(&why)) DebugLog::Log("No sound: " + why);
}

void DesktopServices::OpenURL(const std::string& url) {
    if (!openForReal) return;
    // Only web addresses: a scene must not be able to start programs through the opener.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        DebugLog::Log("Not opening '" + url + "': not a web address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) DebugLog::Log("Could not open '" + url + "': " + SDL_GetError());
}

bool DesktopServices::CapturePicture(const PixelRect& rect, const std::string& file, std::string& error) {
    if (!engine_) {
        error = "no frame to take a picture of yet";
        return false;
    }
    // With a window the frame is captured through it; without one SavePicture makes the picture
    // from the engine alone.
    return window_ ? window_->Capture(*engine_, rect, file, &error) : SavePicture(*engine_, rect, file, &error);
}

void DesktopServices::OnPlay(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    mixer_.Play(source, clip, oneShot);
}

void DesktopServices::OnStop(const AudioSource& source) { mixer_.Stop(source); }

void DesktopServices::OnPause(const AudioSource& source, bool paused) { mixer_.Pause(source, paused); }

}  // namespace fs::sdl
