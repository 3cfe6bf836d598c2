#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/rtl/files.h"

namespace {

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// Opens the device on first use and closes it at exit.
class Mixer {
 public:
  ~Mixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool ready() {
    if (tried_) return open_;
    tried_ = true;
    // SDL would otherwise turn SIGINT and SIGTERM into quit events nobody
    // reads: the program keeps its own handling of them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(1);
    open_ = true;
    return true;
  }

  Mix_Chunk* chunk(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second.get();
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) return nullptr;
    chunks_[path].reset(loaded);
    return loaded;
  }

  int frequency() const {
    int freq = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    return freq * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  }

 private:
  bool tried_ = false;
  bool open_ = false;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
};

Mixer& mixer() {
  static Mixer m;
  return m;
}

}  // namespace

bool PlaySound(const std::string& path, unsigned flags) {
  if (!mixer().ready()) return false;
  Mix_HaltChannel(0);
  const std::string resolved = ResolvePath(path);
  if (!FileExists(resolved)) return false;
  Mix_Chunk* chunk = mixer().chunk(resolved);
  if (!chunk) return false;
  const bool loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
  if (Mix_PlayChannel(0, chunk, loop ? -1 : 0) < 0) return false;
  if (!(flags & SND_ASYNC)) {
    // Blocks as the design does, without pumping messages; the limit guards
    // against a device that stops consuming.
    const int bytesPerSecond = std::max(mixer().frequency(), 1);
    const Uint64 limit = SDL_GetTicks64() + static_cast<Uint64>(chunk->alen) * 1000 / bytesPerSecond + 1000;
    while (Mix_Playing(0) && SDL_GetTicks64() < limit) SDL_Delay(5);
    Mix_HaltChannel(0);
  }
  return true;
}

void StopSound() {
  if (mixer().ready()) Mix_HaltChannel(0);
}

bool SoundPlaying() { return mixer().ready() && Mix_Playing(0) != 0; }
