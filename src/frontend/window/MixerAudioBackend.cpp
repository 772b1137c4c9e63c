/*
 * Plays clips through SDL_mixer, whose device is global to the process, so one backend owns it
 * from open to destruction. A play call turns the clip into a chunk at the wanted pitch, cached
 * for reuse, then finds a channel and tags it with its player. Stopping and asking whether a
 * player sounds work through that tag. The slots mirror the mixer's channels by index and remember
 * who started what and in which order, which decides what gives way when the channels run out.
 */
#include "frontend/window/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lettrail {

namespace {

constexpr int kChunkFrames = 1024;    // device buffer; about 23 ms of latency at 44.1 kHz
constexpr double kPitchSteps = 1000;  // pitches closer than this many per unit share a chunk

std::string sdlError(const char* what) {
    const char* text = Mix_GetError();
    return std::string(what) + ": " + (text && *text ? text : "unknown error");
}

}  // namespace

void MixerAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::open() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The query returns how often the device has been opened. Anything but 0 means other code is
    // using it, and halting or closing here would reach into that use.
    if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
        return Error{"Audio: a device is already open"};
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{sdlError("Audio: SDL audio")};
    // No changes allowed: SDL converts to whatever the hardware wants, so the chunks made here
    // are always 16-bit at the requested rate.
    if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        // The message is built before the subsystem is shut down, since later SDL calls may
        // replace the error text.
        Error error{sdlError("Audio: opening the device")};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    // The rate and channel count read back here, not the requested ones, are what the chunks are
    // built for.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate < 1 ||
        channels < 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"Audio: the device opened in a format other than 16-bit"};
    }
    return std::make_unique<MixerAudioBackend>(Key{}, rate, channels);
}

MixerAudioBackend::MixerAudioBackend(Key, int rate, int channels)
    : rate_(rate), channels_(channels) {
    // The slots are sized by what the mixer really allocated, so each channel number is a valid
    // index.
    mixerChannels_ = Mix_AllocateChannels(kInitialChannels);
    slots_.resize(static_cast<std::size_t>(mixerChannels_));
}

MixerAudioBackend::~MixerAudioBackend() {
    // The order matters: channels stop before the samples they read are freed, and chunks are
    // freed while the mixer is still open.
    Mix_HaltChannel(-1);
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::play(const std::string& player, const AudioClip& clip, float pitch,
                             float volume) {
    Mix_Chunk* chunk = chunkFor(clip, pitch);
    if (!chunk) return;
    const int tag = tagOf(player);
    const int channel = freeChannel(tag);
    if (channel < 0) return;
    // The channel may still carry the tag of an earlier player, so group and slot are both
    // rewritten before the sound starts.
    Mix_GroupChannel(channel, tag);
    slots_[static_cast<std::size_t>(channel)] = Slot{tag, ++starts_};
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunk, 0);
}

void MixerAudioBackend::stop(const std::string& player) {
    const int tag = findTag(player);
    // A player that has never played has no tag, and there is nothing to stop.
    if (tag >= 0) Mix_HaltGroup(tag);
}

bool MixerAudioBackend::isPlaying(const std::string& player) const {
    const int tag = findTag(player);
    if (tag < 0) return false;
    for (int channel = 0; channel < mixerChannels_; ++channel) {
        // A slot keeps its tag after its sound has ended, so the channel must also be playing.
        if (slots_[static_cast<std::size_t>(channel)].tag == tag && Mix_Playing(channel)) {
            return true;
        }
    }
    return false;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip& clip, float pitch) {
    if (clip.samples().empty()) return nullptr;
    // Pitches are compared as whole thousandths: 1.2344 becomes 1234 and 1.2346 becomes 1235, so
    // these two get separate chunks.
    const long pitchKey = std::lround(pitch * kPitchSteps);
    ++uses_;
    for (auto& cached : cache_) {
        if (cached->clip == clip.fingerprint() && cached->pitch == pitchKey) {
            cached->lastUse = uses_;
            return cached->chunk.get();
        }
    }

    if (cache_.size() >= kMaxCachedChunks) {
        // The least recently used chunk that is silent; only when every one is sounding does
        // one of them get cut off.
        auto victim = cache_.end();
        // Two candidates are tracked in one pass: the oldest entry of all, and the oldest that no
        // channel is playing.
        auto oldest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            if ((*it)->lastUse < (*oldest)->lastUse) oldest = it;
            if (!sounding((*it)->chunk.get()) &&
                (victim == cache_.end() || (*it)->lastUse < (*victim)->lastUse)) {
                victim = it;
            }
        }
        cache_.erase(victim != cache_.end() ? victim : oldest);
    }

    // The rounded pitch is used, not the one asked for, so the samples match their key whichever
    // call made them.
    const AudioClip sounded = clip.resampled(pitchKey / kPitchSteps, rate_);
    auto cached = std::make_unique<Cached>();
    cached->clip = clip.fingerprint();
    cached->pitch = pitchKey;
    cached->lastUse = uses_;
    cached->frames.reserve(sounded.frameCount() * static_cast<std::size_t>(channels_));
    for (float s : sounded.samples()) {
        // Clamping comes first because a louder sample would not fit 16 bits. 0.5 becomes 16384
        // and -1 becomes -32767.
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        // The one sample is repeated for each output channel, so a stereo device gets the same
        // sound left and right.
        for (int c = 0; c < channels_; ++c)
            cached->frames.push_back(value);
    }
    const std::size_t bytes = cached->frames.size() * sizeof(std::int16_t);
    if (bytes > std::numeric_limits<Uint32>::max()) return nullptr;
    // The mixer does not copy these samples, so frames must not be resized and must outlive the
    // chunk. Moving the unique_ptr into the cache leaves the buffer where it is.
    cached->chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(cached->frames.data()),
                                          static_cast<Uint32>(bytes)));
    if (!cached->chunk) return nullptr;
    cache_.push_back(std::move(cached));
    return cache_.back()->chunk.get();
}

bool MixerAudioBackend::sounding(const Mix_Chunk* chunk) const {
    for (int channel = 0; channel < mixerChannels_; ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
    }
    return false;
}

// Looks for an idle channel, then tries to add more, and halts a sound only as the last resort.
int MixerAudioBackend::freeChannel(int tag) {
    for (int channel = 0; channel < mixerChannels_; ++channel) {
        if (!Mix_Playing(channel)) return channel;
    }
    if (mixerChannels_ < kMaxChannels) {
        const int first = mixerChannels_;
        mixerChannels_ = Mix_AllocateChannels(std::min(mixerChannels_ * 2, kMaxChannels));
        slots_.resize(static_cast<std::size_t>(mixerChannels_));
        // The first new channel is idle by definition. If the mixer gave no more, the search for a
        // sound to halt goes on below.
        if (mixerChannels_ > first) return first;
    }
    // Every channel is busy: the player's own oldest sound gives way, or else the oldest of all.
    int ownOldest = -1;
    int oldest = -1;
    for (int channel = 0; channel < mixerChannels_; ++channel) {
        const Slot& slot = slots_[static_cast<std::size_t>(channel)];
        if (oldest < 0 || slot.started < slots_[static_cast<std::size_t>(oldest)].started) {
            oldest = channel;
        }
        if (slot.tag == tag &&
            (ownOldest < 0 || slot.started < slots_[static_cast<std::size_t>(ownOldest)].started)) {
            ownOldest = channel;
        }
    }
    const int channel = ownOldest >= 0 ? ownOldest : oldest;
    if (channel >= 0) Mix_HaltChannel(channel);
    return channel;
}

int MixerAudioBackend::tagOf(const std::string& player) {
    auto it = tags_.find(player);
    if (it != tags_.end()) return it->second;
    // Tags start at 1: -1 is every channel and 0 is nothing in particular.
    const int tag = static_cast<int>(tags_.size()) + 1;
    tags_.emplace(player, tag);
    return tag;
}

// Looks a player up without adding it, so asking about or stopping an unknown player leaves the
// map unchanged.
int MixerAudioBackend::findTag(const std::string& player) const {
    auto it = tags_.find(player);
    return it == tags_.end() ? -1 : it->second;
}

}  // namespace lettrail
