// The SDL2 audio back end: the mixer's stream queued to the default output device.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace engine {

// Opens the default output device; null (and the reason in `error`) when none opens.
std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& error);

}  // namespace engine
