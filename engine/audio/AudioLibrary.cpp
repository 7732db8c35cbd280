#include "engine/audio/AudioLibrary.h"

#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace furrow {

void AudioLibrary::add(std::shared_ptr<const AudioClip> clip) {
    const std::string name = clip->name();
    clips_.insert_or_assign(name, std::move(clip));
}

std::shared_ptr<const AudioClip> AudioLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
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
        if (auto clip = loadWav(file, error)) {
            add(std::move(clip));
        } else {
            log::error("{}", error);
            errors.push_back(std::move(error));
        }
    }
    return errors;
}

}  // namespace furrow
