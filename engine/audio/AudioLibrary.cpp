/*
 * Keeps clips in two maps: those held in memory for good, and compressed files known by path and
 * read on demand. A name lives in one map at a time, which the lookup order, the size and the name
 * list rely on. Lookup is const yet updates the cached clip, the broken mark and the two held
 * slots, and it takes no lock.
 */
#include "engine/audio/AudioLibrary.h"

#include "engine/audio/ImaAdpcm.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace furrow {

namespace {

// An IMA ADPCM file, by its header: RIFF/WAVE with the fmt chunk first (as our generator writes).
bool isCompressedWav(const std::filesystem::path& file) {
    // 22 bytes reach just past the format tag at offsets 20 and 21. A shorter file isn't taken as
    // compressed and goes to the full loader, which reports what is wrong.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[22] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    return std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVEfmt ", 8) == 0 &&
           (h[20] | (h[21] << 8)) == kWavFormatImaAdpcm;
}

}  // namespace

void AudioLibrary::add(std::shared_ptr<const AudioClip> clip) {
    // Copied, because the clip is moved from while its name is still needed as the key.
    const std::string name = clip->name();
    if (auto d = deferred_.find(name); d != deferred_.end()) deferred_.erase(d);
    clips_.insert_or_assign(name, std::move(clip));
}

std::shared_ptr<const AudioClip> AudioLibrary::find(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    auto d = deferred_.find(name);
    if (d == deferred_.end() || d->second.broken) return nullptr;
    // The weak pointer finds a clip that a voice still plays even after it left the held slots,
    // which saves a second read.
    std::shared_ptr<const AudioClip> clip = d->second.clip.lock();
    if (!clip) {
        std::string error;
        clip = loadWav(d->second.file, error);
        if (!clip) {
            // Said once: later asks for it get nothing without a new message.
            log::error("{}", error);
            // Lasts until add or loadFolder replaces the entry.
            d->second.broken = true;
            return nullptr;
        }
        if (lengthsOnly_) clip = std::make_shared<const AudioClip>(clip->name(), clip->sampleRate(), clip->frameCount());
        d->second.clip = clip;
    }
    // Asking again for the newest must not shift the slots, or it would fill both and push the
    // other clip out. With A, B held, asking for B gives B, A.
    if (held_[0] != clip) {
        held_[1] = std::move(held_[0]);
        held_[0] = clip;
    }
    return clip;
}

std::size_t AudioLibrary::deferredInMemory() const {
    std::size_t n = 0;
    for (const auto& [name, d] : deferred_) n += d.clip.expired() ? 0 : 1;
    return n;
}

std::vector<std::string> AudioLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    for (const auto& [name, d] : deferred_) out.push_back(name);
    // Each map is sorted by itself, but the two joined are not.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> AudioLibrary::loadFolder(const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(folder.string() + ": no such sound folder");
        log::error("{}", errors.back());
        return errors;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".wav") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same order (and the same winner of a clash) everywhere
    for (const auto& file : files) {
        std::string error;
        if (isCompressedWav(file)) {
            const std::string name = file.stem().string();
            // find looks in clips_ first, so an old clip left there would hide this file.
            clips_.erase(name);
            deferred_.insert_or_assign(name, Deferred{file, {}, false});
        } else if (auto clip = loadWav(file, error)) {
            add(std::move(clip));
        } else {
            log::error("{}", error);
            errors.push_back(std::move(error));
        }
    }
    return errors;
}

}  // namespace furrow
