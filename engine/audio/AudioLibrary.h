#pragma once
// The clips a game can play, by name ("button", "popup", "music" ...): the WAV files of a folder
// (named after the file) and clips made in code.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class AudioLibrary {
public:
    // Adds a clip, replacing one of the same name (voices already playing the old one finish it).
    void add(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

    // Loads every .wav file of `folder`. A file that cannot be read is logged and skipped, the
    // rest still load; the messages are returned too. A missing folder is one message.
    std::vector<std::string> loadFolder(const std::filesystem::path& folder);

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace furrow
