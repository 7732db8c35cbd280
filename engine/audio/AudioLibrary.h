#pragma once
// The clips a game can play, by name ("button", "popup", "music" ...): the WAV files of a folder
// (named after the file) and clips made in code.
//
// The compressed files (IMA ADPCM: the music and ambience loops) are only looked at when the
// folder loads and read when first asked for, and kept in memory only while in use: find() reads
// one again when it is asked for after it was let go, and the last two such clips asked for stay
// held, so the playing music and ambience never wait on the disk when a source stops and starts
// again. One that cannot be read then is an error in the log, and nothing plays.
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
    std::size_t size() const { return clips_.size() + deferred_.size(); }
    // Long clips in memory now (held or playing somewhere).
    std::size_t deferredInMemory() const;


    // Loads every .wav file of `folder`. A file that cannot be read is logged and skipped, the
    // rest still load; the messages are returned too. A missing folder is one message.
    std::vector<std::string> loadFolder(const std::filesystem::path& folder);

    // For a device that renders nothing: the compressed files, when read, keep only their
    // length (they play silent), not their samples.
    void setLengthsOnly(bool lengthsOnly) { lengthsOnly_ = lengthsOnly; }

private:
    struct Deferred {
        std::filesystem::path file;
        mutable std::weak_ptr<const AudioClip> clip;
        mutable bool broken = false;  // could not be read when asked for
    };
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, Deferred, std::less<>> deferred_;
    mutable std::shared_ptr<const AudioClip> held_[2];  // the long clips asked for last
    bool lengthsOnly_ = false;

};

}  // namespace furrow
