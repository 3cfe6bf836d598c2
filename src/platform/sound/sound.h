// Wave sounds, one at a time for the whole program: a new sound stops the
// one playing, loops included. With no audio device, or a file that cannot
// be read, nothing plays and the caller goes on.
#pragma once

#include <functional>
#include <string>

constexpr unsigned SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_LOOP = 0x8, SND_FILENAME = 0x20000;

// Synchronous playback returns when the sound has ended. False when
// nothing was played.
bool PlaySound(const std::string& path, unsigned flags);
void StopSound();
// Stands in for the device while set: every request goes to the hook, whose
// answer is the call's. Returns the hook it replaces.
using TSoundHook = std::function<bool(const std::string& path, unsigned flags)>;
TSoundHook SetSoundHook(TSoundHook hook);
bool SoundPlaying();
