/*
 * Makes clips from float samples, a mapped file, or WAV and Ogg Vorbis files, measures them and
 * writes them back as WAV. Load picks a decoder by file extension, and both decoders end in
 * interleaved 16-bit samples with at most two channels. The measurements and WriteWav read through
 * samples(), so they treat owned and mapped clips alike.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/res/FileRead.h"

namespace engine {

std::vector<int16_t> AudioClip::ToPcm(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Scaling by 32767 keeps the range symmetric: -1 gives -32767, and 0.5 gives 16383.5,
        // rounded away from zero to 16384. NaN, the one value unequal to itself, is caught first
        // because clamp would let it through to lround, whose result is then unspecified.
        const float s = samples[i];
        out[i] = s != s ? static_cast<int16_t>(kFullScale)
                        : static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string clipName, int rate, int channelCount,
                                             size_t frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(clipName);
    clip->sampleRate = rate;
    clip->channels = channelCount;
    clip->silentFrames = frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Mapped(std::string clipName, int rate, int channelCount,
                                             std::shared_ptr<const MappedFile> file, size_t offset,
                                             size_t count) {
    // The offset is compared with the size before the subtraction, which would otherwise wrap
    // around, and dividing the remainder avoids an overflow in count * 2. A 100-byte file with
    // offset 44 has room for (100 - 44) / 2 = 28 samples.
    if (!file || offset % alignof(int16_t) != 0 || offset > file->size() ||
        count > (file->size() - offset) / sizeof(int16_t))
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(clipName);
    clip->sampleRate = rate;
    clip->channels = channelCount;
    // Has to be read before `file` is moved from below. The clip's share in the file then keeps
    // this pointer valid, and a set file_ makes samples() choose the mapped data.
    clip->mapped_ = reinterpret_cast<const int16_t*>(file->data() + offset);
    clip->mappedCount_ = count;
    clip->file_ = std::move(file);
    return clip;
}

float AudioClip::Peak() const {
    int p = 0;
    for (int16_t s : samples()) p = std::max(p, std::abs(static_cast<int>(s)));
    // A sample of -32768 has magnitude 32768, one above full scale; the cap keeps the peak at 1 or
    // less.
    return static_cast<float>(std::min(p, 32767)) / kFullScale;
}

float AudioClip::Rms() const {
    const std::span<const int16_t> all = samples();
    if (all.empty()) return 0.0f;
    double sum = 0.0;
    for (int16_t s : all) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(all.size())) / kFullScale);
}

size_t AudioClip::ClippedSamples() const {
    // 0.999 of 32767 is cut to 32734, so samples from 32734 up, or -32734 down, count as clipped.
    constexpr int kClip = static_cast<int>(0.999f * kFullScale);
    const std::span<const int16_t> all = samples();
    return static_cast<size_t>(std::count_if(
        all.begin(), all.end(), [](int16_t s) { return std::abs(static_cast<int>(s)) >= kClip; }));
}

namespace {

// Returns false so that a bool caller can report and return in one expression; `error` may be
// null.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

std::shared_ptr<AudioClip> LoadOgg(const std::string& path, std::string* error) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames < 0 || !data) {
        Fail(error, path + ": not a readable Ogg Vorbis file");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = std::min(channels, 2);
    clip->pcm.resize(static_cast<size_t>(frames) * clip->channels);
    // The source index steps by the file's own channel count and the target by the kept one: in a
    // six-channel file, frame 10 starts at sample 60 and only samples 60 and 61 are kept. Raising
    // -32768 to -32767 matches kFullScale.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < clip->channels; ++c)
            clip->pcm[static_cast<size_t>(f) * clip->channels + c] =
                static_cast<int16_t>(std::max<int>(data[f * channels + c], -32767));
    // stb_vorbis allocates the samples with malloc, so they are released with free.
    std::free(data);
    if (clip->sampleRate <= 0 || clip->channels <= 0) {
        Fail(error, path + ": Ogg Vorbis file without sound");
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Fail(error, path + ": not a readable WAV file (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Convert whatever it holds to 16 bits, keeping rate and (up to two) channels.
    const int channels = std::clamp(static_cast<int>(spec.channels), 1, 2);
    SDL_AudioCVT cvt;
    // The same rate is given for source and target, so only sample format and channel count
    // change.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, channels, spec.freq) <
        0) {
        SDL_FreeWAV(buffer);
        Fail(error, path + ": unsupported WAV sample format");
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with a len_mult of 2 take 2000.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Fail(error, path + ": WAV conversion failed (" + SDL_GetError() + ")");
        return nullptr;
    }
    // len_cvt is the size after conversion; when none was needed, the bytes copied in are already
    // the result.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = spec.freq;
    clip->channels = channels;
    clip->pcm.resize(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(clip->pcm.data(), work.data(), clip->pcm.size() * sizeof(int16_t));
    return clip;
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
// Put32 builds on this, low half first.
void Put16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v & 0xff), static_cast<uint8_t>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    // Whatever does not end in .ogg, in any letter case, is tried as WAV.
    std::shared_ptr<AudioClip> clip = EndsWith(path, ".ogg") ? LoadOgg(path, error) : LoadWav(path, error);
    if (clip) {
        const size_t slash = path.find_last_of("/\\");
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        // Only the last extension goes: "sounds/owl.far.wav" is named "owl.far".
        const size_t dot = base.find_last_of('.');
        clip->name = dot == std::string::npos ? base : base.substr(0, dot);
    }
    return clip;
}

bool AudioClip::WriteWav(const std::string& path, std::string* error) const {
    if (channels < 1 || sampleRate <= 0) return Fail(error, path + ": clip '" + name + "' has no format");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Fail(error, path + ": cannot be written");
    const std::span<const int16_t> all = samples();
    const uint32_t dataBytes = static_cast<uint32_t>(all.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 36 bytes of header up to the samples, then the
    // samples.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, static_cast<uint16_t>(channels));
    Put32(f, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(f, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (int16_t s : all) Put16(f, static_cast<uint16_t>(s));
    const bool ok = std::fclose(f) == 0;
    return ok || Fail(error, path + ": write failed");
}

}  // namespace engine
