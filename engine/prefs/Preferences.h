#pragma once
// The player's preferences: a small key/value store of 32-bit ints, 32-bit floats and strings,
// kept in an SQLite file. The whole store lives in memory; writes reach the file only on save().
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class Preferences {
public:
    // Opens (or creates) the store at `file`, creating its parent directories. Never throws and
    // never fails: a store whose contents are bad is moved aside and a fresh one is used. A store
    // that cannot be opened or written (permissions, a read-only folder, a busy or failing disk) is
    // left as it is: its values are read when it can be read at all, the reason is logged once,
    // and the store works in memory only, its saves reporting failure.
    explicit Preferences(std::filesystem::path file);
    // Does not save: unsaved writes are dropped, as after a crash. The owner saves on a normal quit.
    ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    // A moved-from store may only be destroyed or assigned to.
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;

    // A missing key, or a key holding another type, gives `fallback`.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    std::string getString(std::string_view key, std::string fallback = {}) const;
    bool has(std::string_view key) const;

    // Setting a key replaces whatever it held, whatever its type.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void removeAll();

    // Writes every change since the last successful save in one transaction. On failure the
    // reason is logged and the changes stay pending, so a later save retries them.
    bool save();
    bool hasUnsavedChanges() const;

    const std::filesystem::path& file() const;
    // False when the store lives in memory only: it could not be created, opened or written.
    bool isPersistent() const;
    // Where an unusable store found at open was moved; empty when none was.
    const std::filesystem::path& movedAsideFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
