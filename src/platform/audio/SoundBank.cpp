#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/app/Paths.h"
#include "platform/audio/AudioMixer.h"
#include "platform/res/FileRead.h"
#include "platform/text/Log.h"

namespace engine {

namespace {

// Bump when the synthesiser (Synth.cpp, Synth.inl, AudioClip::ToPcm) changes what it makes.
constexpr const char* kSynthVersion = "synth-1";
constexpr char kMagic[8] = {'S', 'M', 'S', 'N', 'D', '1', 0, 0};

struct CacheHeader {
    char magic[8];
    uint32_t sampleRate;
    uint32_t channels;
    uint64_t samples;
};

uint64_t Fnv(uint64_t h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::atomic<int> synthesised{0};

AudioClipPtr Synthesise(const SoundRecipe& r) {
    synth::Buffer b = r.make();
    ++synthesised;
    return std::make_shared<AudioClip>(r.name, b.rate, 1, b.data);
}

// A kept clip; null when the file is missing, and a warning as well when it is damaged. Its
// samples are read in place from the file (which is only ever replaced, see WriteCached), so a
// clip held but not played takes no memory.
AudioClipPtr ReadCached(const std::string& path, const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto file = std::make_shared<MappedFile>();
    CacheHeader h{};
    if (file->Open(path) && file->size() >= sizeof h) {
        std::memcpy(&h, file->data(), sizeof h);
        const bool sane = std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.sampleRate > 0 &&
                          h.sampleRate <= 192000 && (h.channels == 1 || h.channels == 2) &&
                          h.samples <= (file->size() - sizeof h) / sizeof(int16_t) &&
                          file->size() == sizeof h + h.samples * sizeof(int16_t);
        if (sane)
            if (auto clip =
                    AudioClip::Mapped(name, static_cast<int>(h.sampleRate), static_cast<int>(h.channels),
                                      std::move(file), sizeof h, static_cast<size_t>(h.samples)))
                return clip;
    }
    Log::Warning("sound cache '" + path + "' is damaged; making the sound again");
    return nullptr;
}

void WriteCached(const std::string& path, const AudioClip& clip) {
    const std::span<const int16_t> pcm = clip.samples();
    const std::filesystem::path p(path);
    if (!Paths::MakeDirs(p.parent_path().string())) return;
    // Written aside and renamed, so that another run never reads half a file.
    const std::string temp = path + ".part" + std::to_string(getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        CacheHeader h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.sampleRate = static_cast<uint32_t>(clip.sampleRate);
        h.channels = static_cast<uint32_t>(clip.channels);
        h.samples = pcm.size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            Log::Warning("sound cache '" + path + "' could not be written; the sound is made again next run");
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

struct Bank {
    std::vector<SoundRecipe> recipes;
    // Clips are kept while in use. Without a disk copy to read again they stay made; with one,
    // a clip nobody holds any more is let go and read again when next asked for.
    std::map<std::string, AudioClipPtr, std::less<>> made;
    std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> lent;
    std::map<std::string, AudioClipPtr, std::less<>> silent;  // handed out without a sound device
    std::vector<std::string> reported;
    std::string cacheDir, recipesVersion;
    std::deque<std::string> queue;    // for the worker
    std::vector<std::string> making;  // being made now, by the worker or a caller
    uint64_t generation = 0;          // bumped when recipes change or clips are forgotten
    bool workerRunning = false;
    bool synthesiseWithoutDevice = false;
    std::mutex mutex;
    std::condition_variable changed;

    static Bank& Get() {
        static auto* b = new Bank();
        return *b;
    }
    const SoundRecipe* Find(std::string_view name) const {
        for (const auto& r : recipes)
            if (r.name == name) return &r;
        return nullptr;
    }
    std::string FileFor(std::string_view name) const {
        if (cacheDir.empty()) return {};
        uint64_t key = Fnv(Fnv(Fnv(1469598103934665603ull, name), recipesVersion), kSynthVersion);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
        return cacheDir + "/" + std::string(name) + "-" + hex + ".pcm";
    }
    AudioClipPtr Kept(std::string_view name) const {
        if (auto it = made.find(name); it != made.end()) return it->second;
        if (auto it = lent.find(name); it != lent.end()) return it->second.lock();
        return nullptr;
    }
    bool Making(std::string_view name) const {
        return std::find(making.begin(), making.end(), name) != making.end();
    }
    // Whether clips are made at all: only where they can be heard, or where a test listens.
    bool Synthesising() const { return synthesiseWithoutDevice || AudioMixer::deviceOpen(); }
    AudioClipPtr Silent(const SoundRecipe& r) {
        auto it = silent.find(r.name);
        if (it == silent.end())
            it =
                silent.emplace(r.name, AudioClip::Silent(r.name, r.rate, 1, synth::Frames(r.seconds, r.rate)))
                    .first;
        return it->second;
    }

    // Makes (or reads) one clip with the lock released meanwhile; `lock` is held on return.
    // Ahead of need with a disk cache only the disk copy is made: null then, and nothing is kept
    // in memory until the clip is asked for.
    AudioClipPtr MakeUnlocked(std::unique_lock<std::mutex>& lock, const SoundRecipe& recipe, bool ahead) {
        const SoundRecipe r = recipe;  // the table may change while the lock is released
        const std::string file = FileFor(r.name);
        const uint64_t gen = generation;
        making.push_back(r.name);
        lock.unlock();
        AudioClipPtr clip;
        std::error_code ec;
        if (!ahead || file.empty() || !std::filesystem::exists(file, ec)) {
            clip = file.empty() ? nullptr : ReadCached(file, r.name);
            if (!clip) {
                clip = Synthesise(r);
                if (!file.empty()) WriteCached(file, *clip);
            }
        }
        lock.lock();
        making.erase(std::find(making.begin(), making.end(), r.name));
        if (gen == generation && clip) {
            if (file.empty())
                made.emplace(r.name, clip);
            else if (!ahead)
                lent[r.name] = clip;
        }
        changed.notify_all();
        return ahead && !file.empty() ? nullptr : clip;
    }

    void Work() {
        std::unique_lock lock(mutex);
        while (!queue.empty()) {
            const std::string name = std::move(queue.front());
            queue.pop_front();
            const SoundRecipe* r = Find(name);
            if (!r || Kept(name) || Making(name)) continue;
            MakeUnlocked(lock, *r, true);
        }
        workerRunning = false;
        changed.notify_all();
    }
};

}  // namespace

bool SoundBank::Register(SoundRecipe recipe) {
    if (!recipe.make || !(recipe.seconds > 0.0) || recipe.rate <= 0) {
        Log::Warning("sound bank: the recipe of '" + recipe.name + "' " +
                     (recipe.make ? "has no length" : "makes nothing") + "; not registered");
        return false;
    }
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    ++b.generation;
    b.made.erase(recipe.name);
    b.lent.erase(recipe.name);
    b.silent.erase(recipe.name);
    for (auto& r : b.recipes)
        if (r.name == recipe.name) {
            r = std::move(recipe);
            return true;
        }
    b.recipes.push_back(std::move(recipe));
    return true;
}

AudioClipPtr SoundBank::Make(std::string_view name) {
    Bank& b = Bank::Get();
    SoundRecipe r;
    {
        std::lock_guard lock(b.mutex);
        const SoundRecipe* found = b.Find(name);
        if (!found) return nullptr;
        r = *found;
    }
    return Synthesise(r);
}

AudioClipPtr SoundBank::Get(std::string_view name) {
    Bank& b = Bank::Get();
    std::unique_lock lock(b.mutex);
    for (;;) {
        if (AudioClipPtr kept = b.Kept(name)) return kept;
        if (!b.Making(name)) break;
        b.changed.wait(lock);
    }
    const SoundRecipe* r = b.Find(name);
    if (!r) {
        if (std::find(b.reported.begin(), b.reported.end(), name) == b.reported.end()) {
            b.reported.emplace_back(name);
            Log::Warning("sound bank: no sound named '" + std::string(name) + "'");
        }
        return nullptr;
    }
    if (!b.Synthesising()) return b.Silent(*r);
    return b.MakeUnlocked(lock, *r, false);
}

bool SoundBank::Has(std::string_view name) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    return b.Find(name) != nullptr;
}

bool SoundBank::IsLoop(std::string_view name) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    const SoundRecipe* r = b.Find(name);
    return r && r->loop;
}

std::vector<std::string> SoundBank::Names() {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    std::vector<std::string> names;
    for (const auto& r : b.recipes) names.push_back(r.name);
    return names;
}

void SoundBank::Clear() {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    ++b.generation;
    b.queue.clear();
    b.made.clear();
    b.lent.clear();
    b.silent.clear();
}

void SoundBank::SetDiskCache(std::string dir, std::string recipesVersion) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    b.cacheDir = std::move(dir);
    b.recipesVersion = std::move(recipesVersion);
}

std::string SoundBank::CacheFile(std::string_view name) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    return b.FileFor(name);
}

void SoundBank::Prefetch(const std::vector<std::string>& names) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    if (!b.Synthesising()) return;
    for (const auto& n : names)
        if (b.Find(n) && !b.Kept(n) && std::find(b.queue.begin(), b.queue.end(), n) == b.queue.end())
            b.queue.push_back(n);
    if (b.queue.empty() || b.workerRunning) return;
    b.workerRunning = true;
    // Detached: the bank outlives every thread (it is never destroyed).
    std::thread([&b] { b.Work(); }).detach();
}

void SoundBank::WaitForPrefetch(bool dropQueued) {
    Bank& b = Bank::Get();
    std::unique_lock lock(b.mutex);
    if (dropQueued) b.queue.clear();
    b.changed.wait(lock, [&b] { return !b.workerRunning; });
}

void SoundBank::SetSynthesiseWithoutDevice(bool on) {
    Bank& b = Bank::Get();
    std::lock_guard lock(b.mutex);
    b.synthesiseWithoutDevice = on;
}

int SoundBank::SynthesisCount() {
    return synthesised.load();
}

}  // namespace engine
