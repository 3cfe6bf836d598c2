#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/rtl/files.h"
#include "platform/rtl/shared_library.h"
#include "platform/rtl/sysutils.h"

namespace {

// The functions of SDL and its mixer that the game uses. The libraries are
// opened with the first sound: linked into the program, they and the codec
// libraries they bring would be loaded before the first window shows.
struct SdlApi {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_GetTicks64) GetTicks64 = nullptr;
  decltype(&SDL_Delay) Delay = nullptr;
  decltype(&SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;

  // True when both libraries are there with every function.
  bool load() {
    static TSharedLibrary sdl("libSDL2-2.0.so.0");
    static TSharedLibrary mixer("libSDL2_mixer-2.0.so.0");
    if (!sdl.Open() || !mixer.Open()) return false;
    return sdl.Bind(SetHint, "SDL_SetHint") && sdl.Bind(InitSubSystem, "SDL_InitSubSystem") &&
           sdl.Bind(QuitSubSystem, "SDL_QuitSubSystem") && sdl.Bind(GetTicks64, "SDL_GetTicks64") &&
           sdl.Bind(Delay, "SDL_Delay") && sdl.Bind(RWFromFile, "SDL_RWFromFile") &&
           mixer.Bind(OpenAudio, "Mix_OpenAudio") && mixer.Bind(CloseAudio, "Mix_CloseAudio") &&
           mixer.Bind(AllocateChannels, "Mix_AllocateChannels") && mixer.Bind(QuerySpec, "Mix_QuerySpec") &&
           mixer.Bind(LoadWAV_RW, "Mix_LoadWAV_RW") && mixer.Bind(FreeChunk, "Mix_FreeChunk") &&
           mixer.Bind(PlayChannelTimed, "Mix_PlayChannelTimed") && mixer.Bind(HaltChannel, "Mix_HaltChannel") &&
           mixer.Bind(Playing, "Mix_Playing");
  }
};

SdlApi sdl;

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { sdl.FreeChunk(c); }
};

// Opens the device on first use and closes it at exit.
class Mixer {
 public:
  ~Mixer() {
    if (!open_) return;
    sdl.HaltChannel(-1);
    chunks_.clear();
    sdl.CloseAudio();
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool ready() {
    if (tried_) return open_;
    tried_ = true;
    if (!sdl.load()) return false;
    // SDL would otherwise turn SIGINT and SIGTERM into quit events nobody
    // reads: the program keeps its own handling of them.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (sdl.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      sdl.QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    sdl.AllocateChannels(1);
    open_ = true;
    return true;
  }

  Mix_Chunk* chunk(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second.get();
    Mix_Chunk* loaded = sdl.LoadWAV_RW(sdl.RWFromFile(path.c_str(), "rb"), 1);
    if (!loaded) return nullptr;
    chunks_[path].reset(loaded);
    return loaded;
  }

  int frequency() const {
    int freq = 44100, channels = 2;
    Uint16 format = 0;
    sdl.QuerySpec(&freq, &format, &channels);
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

TSoundHook& soundHook() {
  static TSoundHook hook;
  return hook;
}

}  // namespace

TSoundHook SetSoundHook(TSoundHook hook) { return std::exchange(soundHook(), std::move(hook)); }

bool PlaySound(const std::string& path, unsigned flags) {
  if (soundHook()) return soundHook()(path, flags);
  if (!mixer().ready()) return false;
  sdl.HaltChannel(0);
  const std::string resolved = ResolvePath(path);
  if (!FileExists(resolved)) return false;
  Mix_Chunk* chunk = mixer().chunk(resolved);
  if (!chunk) return false;
  const bool loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
  if (sdl.PlayChannelTimed(0, chunk, loop ? -1 : 0, -1) < 0) return false;
  if (!(flags & SND_ASYNC)) {
    // A synchronous sound blocks without pumping messages; the limit guards
    // against a device that stops consuming, and a request to quit cuts it.
    const int bytesPerSecond = std::max(mixer().frequency(), 1);
    const Uint64 limit = sdl.GetTicks64() + static_cast<Uint64>(chunk->alen) * 1000 / bytesPerSecond + 1000;
    while (sdl.Playing(0) && sdl.GetTicks64() < limit && !QuitRequested()) sdl.Delay(5);
    sdl.HaltChannel(0);
  }
  return true;
}

void StopSound() {
  if (mixer().ready()) sdl.HaltChannel(0);
}

bool SoundPlaying() { return mixer().ready() && sdl.Playing(0) != 0; }
