#include "engine/prefs/Preferences.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include "engine/base/BitCast.h"
#include <cassert>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <variant>

namespace furrow {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// How long an open or a save waits for another program holding the store's lock.
constexpr int busyTimeoutMs = 1000;

// Stored in the `kind` column; numbers are part of the file format, never renumber them.
enum Kind : int { kindInt = 1, kindFloat = 2, kindString = 3 };

// Why a store could not be used, and whether its contents are at fault. Only a store whose
// contents are bad may be moved aside: one that is unreadable, read-only, busy (another instance
// mid-write) or on a failing disk may hold the player's whole progress, so it is left alone.
struct OpenFailure {
    std::string reason;
    bool contentsAtFault = true;
    int code = SQLITE_OK;
};

bool contentsError(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenFailure sqliteFailure(sqlite3* db, int code) {
    return {db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code), contentsError(code), code};
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs `sql`, calling `row` for each result row. Gives SQLITE_DONE, or the error that stopped it.
template <class Row>
int forEachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    }
    sqlite3_finalize(statement);
    return rc;
}

// Keys and strings may hold any bytes, NULs included, so the length comes from SQLite.
std::string columnText(sqlite3_stmt* row, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// `<name>.corrupt-<time>`, with a counter when two stores break within one second.
std::filesystem::path asidePath(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".corrupt-" + timestamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

// SQLite keeps a store's recent commits in side files and normally removes them on close. Any
// left behind must travel with the store: a stale write-ahead log would be replayed into the fresh one.
constexpr const char* sideFileSuffixes[] = {"-wal", "-shm", "-journal"};

bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::string& error) {
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : sideFileSuffixes) {
        std::filesystem::path side = file;
        side += suffix;
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
        if (ec) {
            error = side.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct Preferences::Impl {
    std::filesystem::path file;
    std::filesystem::path movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    // The live view every read uses, and what save() still has to write (nullopt: delete).
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool clearPending = false;
    bool noTable = false;  // a store read read-only that never had a table: nothing to load
    // Saves that cannot reach a file say so once; later ones fail quietly.
    bool saveRefusalSaid = false;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_close_v2(db);
        upsert = erase = nullptr;
        db = nullptr;
    }

    void set(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
        it->second = value;
        pending.insert_or_assign(std::string(key), std::move(value));
    }

    std::optional<OpenFailure> open();
    std::optional<OpenFailure> openReadOnly();
    std::optional<OpenFailure> checkIntegrity();
    std::optional<OpenFailure> readTables(bool& anyTable, bool& prefsTable);
    std::optional<OpenFailure> createSchema();
    std::optional<OpenFailure> checkSchema(bool writable);
    std::optional<OpenFailure> load();
};

std::optional<OpenFailure> Preferences::Impl::open() {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        OpenFailure failure = sqliteFailure(db, rc);
        close();
        return failure;
    }
    // Another program may be creating or saving the store at the same moment; wait for it.
    sqlite3_busy_timeout(db, busyTimeoutMs);

    std::optional<OpenFailure> failure = checkIntegrity();
    if (!failure) failure = checkSchema(true);
    if (!failure) {
        // WAL with FULL sync: a commit is on disk before save() returns, and a crash mid-save
        // leaves the previous commit intact.
        exec(db, "PRAGMA journal_mode=WAL");
        exec(db, "PRAGMA synchronous=FULL");
        rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase,
                                    nullptr);
        }
        if (rc != SQLITE_OK) failure = sqliteFailure(db, rc);
    }
    if (!failure) failure = load();
    if (failure) {
        close();
        values.clear();
        return failure;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        close();
        values.clear();
        return OpenFailure{"it can only be opened read-only", false};
    }
    return std::nullopt;
}

// Reads the saved values of a store that cannot be written, then lets it go: nothing is saved.
// A store in WAL mode needs a writable folder for its shared-memory file even to be read; where
// there is none, it is read as an immutable file. Only then: an immutable read ignores locks, so
// a store that is busy (another program writing it) is not read at all.
std::optional<OpenFailure> Preferences::Impl::openReadOnly() {
    std::optional<OpenFailure> failure;
    for (const std::string& name : {file.string(), "file:" + file.string() + "?immutable=1"}) {
        if (failure && (failure->code & 0xff) != SQLITE_CANTOPEN && (failure->code & 0xff) != SQLITE_READONLY) break;
        const int flags = SQLITE_OPEN_READONLY | (name.starts_with("file:") ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(db, busyTimeoutMs);
        failure = rc != SQLITE_OK ? std::optional(sqliteFailure(db, rc)) : checkIntegrity();
        if (!failure) failure = checkSchema(false);
        if (!failure) failure = load();
        close();
        if (!failure) return std::nullopt;
        values.clear();
    }
    return failure;
}

std::optional<OpenFailure> Preferences::Impl::checkIntegrity() {
    std::string result;
    // The full check: the quick one misses an index out of step with its table, and a save into
    // such a store writes a second row for a key instead of replacing it.
    int rc = forEachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        if (result.empty()) result = columnText(row, 0);
    });
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    if (result != "ok") {
        // The report runs over many lines; its start is enough for one log line.
        std::replace(result.begin(), result.end(), '\n', ' ');
        if (result.size() > 160) result = result.substr(0, 160) + "...";
        return OpenFailure{"integrity check failed: " + result};
    }
    return std::nullopt;
}

std::optional<OpenFailure> Preferences::Impl::readTables(bool& anyTable, bool& prefsTable) {
    anyTable = prefsTable = false;
    int rc = forEachRow(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", [&](sqlite3_stmt* row) {
        anyTable = true;
        if (columnText(row, 0) == "prefs") prefsTable = true;
    });
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    return std::nullopt;
}

std::optional<OpenFailure> Preferences::Impl::createSchema() {
    // Another program may be creating the same store: the write lock makes the look and the
    // creation one step, and IF NOT EXISTS keeps a table made a moment earlier.
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return sqliteFailure(db, rc);
    bool anyTable = false, prefsTable = false;
    std::optional<OpenFailure> failure = readTables(anyTable, prefsTable);
    if (!failure && !anyTable) {
        rc = exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) failure = sqliteFailure(db, rc);
    }
    if (!failure && (rc = exec(db, "COMMIT")) != SQLITE_OK) failure = sqliteFailure(db, rc);
    if (failure && sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
    return failure;
}

std::optional<OpenFailure> Preferences::Impl::checkSchema(bool writable) {
    bool anyTable = false, prefsTable = false;
    if (auto failure = readTables(anyTable, prefsTable)) return failure;
    if (!anyTable) {
        noTable = !writable;  // read-only: an empty store, nothing to load
        if (noTable) return std::nullopt;
        if (auto failure = createSchema()) return failure;
        if (auto failure = readTables(anyTable, prefsTable)) return failure;
    }
    if (!prefsTable) return OpenFailure{"it is an SQLite database but holds no preferences table"};

    // INSERT OR REPLACE relies on `key` being the primary key; anything else is not our table.
    bool key = false, kind = false, value = false;
    const int rc = forEachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        std::string name = columnText(row, 1);
        if (name == "key") key = sqlite3_column_int(row, 5) == 1;
        if (name == "kind") kind = true;
        if (name == "value") value = true;
    });
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    if (!key || !kind || !value) return OpenFailure{"its preferences table has unexpected columns"};
    return std::nullopt;
}

std::optional<OpenFailure> Preferences::Impl::load() {
    if (noTable) return std::nullopt;
    int rc = forEachRow(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* row) {
        std::string key = columnText(row, 0);
        int kind = sqlite3_column_int(row, 1);
        int type = sqlite3_column_type(row, 2);
        sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (kind == kindInt && type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
            values.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (kind == kindFloat && type == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
            values.emplace(std::move(key), bitCast<float>(static_cast<std::uint32_t>(number)));
        } else if (kind == kindString && type == SQLITE_TEXT) {
            values.emplace(std::move(key), columnText(row, 2));
        } else {
            // One odd row is no reason to drop the whole store; it stays in the file untouched
            // until the key is set again.
            log::warn("ignoring preference '{}' in {}: its stored value is not readable", key, file.string());
        }
    });
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    return std::nullopt;
}

Preferences::Preferences(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    const std::filesystem::path& path = impl_->file;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        log::error("cannot create the folder for the preferences store {}: {}; preferences are kept in "
                   "memory only and will not be saved",
                   path.string(), ec.message());
        return;
    }

    std::optional<OpenFailure> failure = impl_->open();
    if (!failure) return;
    if (!std::filesystem::exists(path, ec)) {
        log::error("cannot create the preferences store {}: {}; preferences are kept in memory only and "
                   "will not be saved",
                   path.string(), failure->reason);
        return;
    }
    if (!failure->contentsAtFault) {
        // The store may be perfectly good: read what it holds, touch nothing, save nothing.
        if (std::optional<OpenFailure> readFailure = impl_->openReadOnly()) {
            log::error("cannot open the preferences store {}: {}; it is left as it is, and preferences are "
                       "kept in memory only: nothing is saved this session",
                       path.string(), failure->reason);
        } else {
            log::error("cannot write the preferences store {}: {}; its saved progress is used, but preferences "
                       "are kept in memory only: nothing is saved this session (check the permissions of the "
                       "file and its folder)",
                       path.string(), failure->reason);
        }
        impl_->saveRefusalSaid = true;
        return;
    }

    std::filesystem::path aside = asidePath(path);
    std::string moveError;
    if (!moveAside(path, aside, moveError)) {
        log::error("the preferences store {} is unusable ({}) and cannot be moved to {}: {}; preferences "
                   "are kept in memory only and will not be saved",
                   path.string(), failure->reason, aside.string(), moveError);
        return;
    }
    impl_->movedAside = aside;
    log::warn("the preferences store {} is unusable ({}); moved it to {} and using a fresh store",
              path.string(), failure->reason, aside.string());

    if (std::optional<OpenFailure> again = impl_->open()) {
        log::error("cannot create a fresh preferences store {}: {}; preferences are kept in memory only "
                   "and will not be saved",
                   path.string(), again->reason);
    }
}

Preferences::~Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;

int Preferences::getInt(std::string_view key, int fallback) const {
    assert(impl_);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    assert(impl_);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : fallback;
}

std::string Preferences::getString(std::string_view key, std::string fallback) const {
    assert(impl_);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : fallback;
}

bool Preferences::has(std::string_view key) const {
    assert(impl_);
    return impl_->values.find(key) != impl_->values.end();
}

void Preferences::setInt(std::string_view key, int value) {
    assert(impl_);
    impl_->set(key, static_cast<std::int32_t>(value));
}

void Preferences::setFloat(std::string_view key, float value) {
    assert(impl_);
    impl_->set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    assert(impl_);
    impl_->set(key, std::string(value));
}

void Preferences::remove(std::string_view key) {
    assert(impl_);
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::removeAll() {
    assert(impl_);
    impl_->values.clear();
    impl_->pending.clear();
    impl_->clearPending = true;
}

bool Preferences::save() {
    assert(impl_);
    Impl& s = *impl_;
    if (s.db == nullptr) {
        if (!s.saveRefusalSaid) log::error("cannot save preferences to {}: the store is kept in memory only", s.file.string());
        s.saveRefusalSaid = true;
        return false;
    }
    if (s.pending.empty() && !s.clearPending) return true;

    auto fail = [&s](int rc, sqlite3_stmt* statement = nullptr) {
        std::string message = sqlite3_errmsg(s.db);
        if (message.empty()) message = sqlite3_errstr(rc);
        if (statement != nullptr) sqlite3_reset(statement);
        if (sqlite3_get_autocommit(s.db) == 0) exec(s.db, "ROLLBACK");
        log::error("cannot save preferences to {}: {}; the changes are kept and the next save retries them",
                   s.file.string(), message);
        return false;
    };

    // IMMEDIATE takes the write lock up front, so a busy store fails here and not halfway.
    int rc = exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc);
    if (s.clearPending && (rc = exec(s.db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);
    for (const auto& [key, change] : s.pending) {
        sqlite3_stmt* statement = change ? s.upsert : s.erase;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (change) {
            if (const auto* i = std::get_if<std::int32_t>(&*change)) {
                sqlite3_bind_int(statement, 2, kindInt);
                sqlite3_bind_int64(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*change)) {
                // The bit pattern, not a REAL: every float comes back identical, NaNs and -0 included.
                sqlite3_bind_int(statement, 2, kindFloat);
                sqlite3_bind_int64(statement, 3, bitCast<std::uint32_t>(*f));
            } else {
                const auto& text = std::get<std::string>(*change);
                sqlite3_bind_int(statement, 2, kindString);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) return fail(rc, statement);
        sqlite3_reset(statement);
    }
    if ((rc = exec(s.db, "COMMIT")) != SQLITE_OK) return fail(rc);
    s.pending.clear();
    s.clearPending = false;
    return true;
}

bool Preferences::hasUnsavedChanges() const {
    assert(impl_);
    return !impl_->pending.empty() || impl_->clearPending;
}

const std::filesystem::path& Preferences::file() const {
    assert(impl_);
    return impl_->file;
}

bool Preferences::isPersistent() const {
    assert(impl_);
    return impl_->db != nullptr;
}

const std::filesystem::path& Preferences::movedAsideFile() const {
    assert(impl_);
    return impl_->movedAside;
}

}  // namespace furrow
