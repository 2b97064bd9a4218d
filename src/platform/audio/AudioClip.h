#pragma once
// A sound in memory: 16-bit samples, interleaved when stereo. Clips are made in code (the sound
// bank synthesises the game's sounds) or read from WAV and Ogg Vorbis files. Shared and immutable
// once made. A silent clip has no samples, only a length: what the sound bank hands out where
// nothing can be heard, so that a sound still plays for as long as it would.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class MappedFile;

class AudioClip {
  public:
    static constexpr float kFullScale = 32767.0f;

    std::string name;
    int sampleRate = 44100;    // frames per second
    int channels = 1;          // 1 or 2
    std::vector<int16_t> pcm;  // frames x channels, full scale at +-kFullScale; empty when mapped
    size_t silentFrames = 0;   // the length of a clip without samples (pcm empty)

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, int channelCount, std::vector<int16_t> data)
        : name(std::move(clipName)), sampleRate(rate), channels(channelCount), pcm(std::move(data)) {}
    // From samples in -1 .. 1, rounded to 16 bits (what lies outside is clipped; NaN counts as
    // full scale, so that ClippedSamples shows it).
    AudioClip(std::string clipName, int rate, int channelCount, const std::vector<float>& samples)
        : name(std::move(clipName)), sampleRate(rate), channels(channelCount), pcm(ToPcm(samples)) {}
    static std::vector<int16_t> ToPcm(const std::vector<float>& samples);
    // A clip of `frames` frames without samples: it plays silence for its length.
    static std::shared_ptr<AudioClip> Silent(std::string clipName, int rate, int channelCount, size_t frames);

    // A clip whose samples stay in `file`, `count` of them from byte `offset` on: only the parts
    // that play take memory (a long loop, sounds a hunt may never make). The file must be replaced,
    // never rewritten in place, while the clip lives, as the sound bank's disk copies are.
    static std::shared_ptr<AudioClip> Mapped(std::string clipName, int rate, int channelCount,
                                             std::shared_ptr<const MappedFile> file, size_t offset,
                                             size_t count);

    // The samples, from `pcm` or the mapped file.
    std::span<const int16_t> samples() const {
        return file_ ? std::span<const int16_t>(mapped_, mappedCount_) : std::span<const int16_t>(pcm);
    }
    bool silent() const { return samples().empty() && silentFrames > 0; }
    size_t frames() const {
        if (channels <= 0) return 0;
        const size_t n = samples().size();
        return n == 0 ? silentFrames : n / static_cast<size_t>(channels);
    }
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // The sample of a channel at a frame, -1 .. 1; 0 outside the clip.
    float At(size_t frame, int channel = 0) const {
        const std::span<const int16_t> s = samples();
        const size_t i = frame * static_cast<size_t>(channels) + static_cast<size_t>(channel);
        return i < s.size() ? static_cast<float>(s[i]) * (1.0f / kFullScale) : 0.0f;
    }

    // Measurements for checks and tools.
    float Peak() const;             // largest magnitude
    float Rms() const;              // root mean square over the whole clip
    size_t ClippedSamples() const;  // samples at or beyond full scale (|s| >= 0.999)

    // Reads a WAV (8/16/24/32-bit PCM or float) or Ogg Vorbis file. Null on failure, with the
    // reason (naming the file) in `error`.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
    // Writes 16-bit PCM WAV; false (with the reason) when the file cannot be written.
    bool WriteWav(const std::string& path, std::string* error = nullptr) const;

  private:
    std::shared_ptr<const MappedFile> file_;
    const int16_t* mapped_ = nullptr;
    size_t mappedCount_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
