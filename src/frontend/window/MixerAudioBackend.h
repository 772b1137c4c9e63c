#pragma once
// MixerAudioBackend: the players' sounds on a real device through SDL2_mixer.
//
//  - SDL2_mixer cannot change the pitch of a chunk, so each (clip, pitch) is resampled here once
//    (AudioClip::resampled, straight to the device's rate) and the chunk kept in a cache of at
//    most kMaxCachedChunks; the least recently used one that is not sounding goes first.
//    SDL_AudioStream is deliberately not used: SDL 2.26 drops its last frames on flush.
//  - Each player is a mixer channel group, so stopping a player halts only its channels. A
//    one-shot takes a free channel; when none is free the channels double up to kMaxChannels,
//    after which the player's own oldest sound (or else the oldest of all) gives way.
//  - Volume is per channel, so the same cached chunk plays at each player's own volume.
//  - Threads: SDL_mixer mixes on SDL's audio thread. This class registers no callback and
//    touches chunk memory only through SDL_mixer's calls, which lock the device: a chunk is
//    freed with Mix_FreeChunk (which halts every channel playing it under that lock) before its
//    samples are released.
//  - Only one device can be open in a process (SDL_mixer keeps one mixer); a second open() is
//    an error while the first backend lives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/Result.h"

struct Mix_Chunk;

namespace lettrail {

class MixerAudioBackend final : public AudioBackend {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr std::size_t kMaxCachedChunks = 64;  ///< resampled chunks kept at once
    static constexpr int kInitialChannels = 16;          ///< mixer channels to begin with
    static constexpr int kMaxChannels = 64;              ///< sounds at once, over all players
    static constexpr int kRequestedRate = 44100;         ///< frames per second asked of SDL

    /// Starts SDL audio and opens the default device (SDL_AUDIODRIVER picks the driver). An
    /// error carrying SDL's text when either fails or a device is already open.
    static Result<std::unique_ptr<MixerAudioBackend>> open();

    /// Only open() makes one.
    MixerAudioBackend(Key, int rate, int channels);
    /// Halts every sound, frees the chunks and closes the device.
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Best effort: a clip that is empty, or that SDL_mixer refuses, is simply not heard.
    void play(const std::string& player, const AudioClip& clip, float pitch, float volume) override;
    void stop(const std::string& player) override;
    /// By the device's own clock: true while one of the player's channels still plays.
    bool isPlaying(const std::string& player) const override;
    /// The device keeps its own time.
    void advance(double) override {}

    /// Frames per second of the device.
    int outputRate() const { return rate_; }
    /// Resampled chunks in the cache now.
    std::size_t cachedChunks() const { return cache_.size(); }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Cached {
        std::uint64_t clip = 0;  // AudioClip::fingerprint()
        long pitch = 0;          // pitch in thousandths
        std::uint64_t lastUse = 0;
        // Declared before the chunk so the chunk is freed (and halted) before its samples go.
        std::vector<std::int16_t> frames;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    };

    // What this class last started on a mixer channel.
    struct Slot {
        int tag = -1;
        std::uint64_t started = 0;  // order of starting, so that the oldest gives way first
    };

    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch);
    bool sounding(const Mix_Chunk* chunk) const;
    int freeChannel(int tag);
    int tagOf(const std::string& player);
    int findTag(const std::string& player) const;

    int rate_;
    int channels_;  // of the device: 1 mono, 2 stereo, ...
    int mixerChannels_ = 0;
    std::vector<std::unique_ptr<Cached>> cache_;
    std::uint64_t uses_ = 0;
    std::vector<Slot> slots_;  // one per mixer channel
    std::uint64_t starts_ = 0;
    std::map<std::string, int, std::less<>> tags_;
};

}  // namespace lettrail
