/*
 * Appends each played clip's name to a list, repeats included.
 */
#include "platform/core/platform_services.h"

#include "platform/core/assets.h"

namespace fs {

void PlatformServices::OnPlay(const AudioSource&, const AudioClip& clip, bool) { played.push_back(clip.name); }

}  // namespace fs
