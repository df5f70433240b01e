#include "platform/prefs/PreferenceStore.h"

#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/FileAside.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceFile.h"
#include "platform/prefs/PreferenceWriter.h"

namespace ringshot {

namespace {

void closeInstalledStores() {
    WorldServices::forEach([](WorldServices& services) {
        if (services.preferences) services.preferences->close();
    });
}

const char* kindName(PreferenceStore::Kind kind) {
    switch (kind) {
        case PreferenceStore::Kind::integer:
            return "an integer";
        case PreferenceStore::Kind::real:
            return "a number";
        case PreferenceStore::Kind::text:
            return "text";
        case PreferenceStore::Kind::bytes:
            return "raw bytes";
        default:
            return "nothing";
    }
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : PreferenceStore(folder, Options()) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& folder, Options options)
    : folder_(folder), options_(std::move(options)) {
    if (folder_.empty()) folder_ = ".";
    // std::exit skips the destructors of the stack, where the app may keep its store; the installed
    // stores are flushed at exit all the same.
    static const bool flushAtExit = std::atexit(closeInstalledStores) == 0;
    (void)flushAtExit;
    open();
}

PreferenceStore::~PreferenceStore() {
    close();
    WorldServices::forget(this);
}

PreferenceStore& PreferenceStore::current() {
    if (PreferenceStore* store = WorldServices::active().preferences) return *store;
    // A world without a store keeps its preferences in memory, apart from any other world's.
    if (World::hasCurrent()) return World::current().state<PreferenceStore>();
    static PreferenceStore outside;
    return outside;
}

PreferenceStore* PreferenceStore::setCurrent(PreferenceStore* store) {
    PreferenceStore* previous = WorldServices::active().preferences;
    WorldServices::active().preferences = store;
    return previous;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

PreferenceStore::Kind PreferenceStore::kindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::absent;
    switch (it->second.index()) {
        case 0:
            return Kind::integer;
        case 1:
            return Kind::real;
        case 2:
            return Kind::text;
        default:
            return Kind::bytes;
    }
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    changed(key, PreferenceValue(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    changed(key, PreferenceValue(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    changed(key, PreferenceValue(std::string(value)));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (values_.find(key) == values_.end()) return;
    changed(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_ = {};
    pending_.clearAll = true;
}

void PreferenceStore::changed(std::string_view key, std::optional<PreferenceValue> value) {
    if (value)
        values_.insert_or_assign(std::string(key), *value);
    else if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::handOver() {
    if (writer_ && !closed_ && !pending_.empty()) writer_->submit(std::exchange(pending_, {}));
}

bool PreferenceStore::Save() {
    if (path_.empty() &&
        problem_.empty()) {  // the in-memory form has nowhere to write, and nothing to lose by that
        pending_ = {};
        return true;
    }
    handOver();
    return writer_ && !closed_ && writer_->problem().empty();
}

bool PreferenceStore::flush() {
    if (!writer_ || closed_) return Save();
    handOver();
    return writer_->flush();
}

void PreferenceStore::close() {
    if (closed_) return;
    handOver();
    closed_ = true;
    if (writer_) writer_->drain();
}

bool PreferenceStore::isPersistent() const {
    return writer_ && !closed_;
}

bool PreferenceStore::hasUnsavedChanges() const {
    return !pending_.empty() || (writer_ && writer_->pending());
}

std::string PreferenceStore::saveProblem() const {
    if (!problem_.empty()) return problem_;
    return writer_ ? writer_->problem() : std::string();
}

void PreferenceStore::reportSavedKeys(bool on) {
    if (writer_) writer_->reportSaved(on);
}

std::vector<std::string> PreferenceStore::takeSavedKeys() {
    return writer_ ? writer_->takeSaved() : std::vector<std::string>();
}

std::string PreferenceStore::keepAside(std::string_view key, std::string_view reason) {
    auto it = values_.find(key);
    if (it == values_.end() || !keptAside_.insert(std::string(key)).second) return {};
    const std::string base = std::string(key) + ".unreadable-" + FileAside::utcStamp();
    std::string aside = base;
    for (int n = 1; values_.find(aside) != values_.end(); ++n) aside = base + "-" + std::to_string(n);
    const PreferenceValue copy = it->second;
    changed(aside, copy);
    log("PreferenceStore: the saved " + std::string(key) + " could not be read (" + std::string(reason) +
        "); kept it as " + aside + " and went on without it");
    return aside;
}

std::optional<std::string> PreferenceStore::GetRecordText(std::string_view key) {
    const Kind kind = kindOf(key);
    if (kind == Kind::absent) return std::nullopt;
    if (kind != Kind::text) {
        keepAside(key, std::string(kindName(kind)) + " where a record belongs");
        return std::nullopt;
    }
    std::string text = GetString(key);
    if (text.empty()) return std::nullopt;
    return text;
}

int PreferenceStore::GetIntKeepingOthers(std::string_view key, int defaultValue) {
    const Kind kind = kindOf(key);
    if (kind == Kind::absent) return defaultValue;
    if (kind != Kind::integer) {
        keepAside(key, std::string(kindName(kind)) + " where a whole number belongs");
        return defaultValue;
    }
    return GetInt(key, defaultValue);
}

void PreferenceStore::notSaving(const std::string& line, std::string problem) {
    log(line);
    problem_ = std::move(problem);
}

void PreferenceStore::open() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    path_ = folder_ / kFileName;
    if (ec) {
        notSaving(
            "PreferenceStore: cannot create the folder " + folder_.string() + " (" + ec.message() +
                "); playing from defaults without saving. Give the game a folder it can write (--data-dir)",
            "its folder cannot be created. Start the game with a folder it can write");
        return;
    }
    const bool existed = std::filesystem::exists(path_, ec);
    const bool wasEmpty = existed && std::filesystem::file_size(path_, ec) == 0 && !ec;

    auto file = std::make_unique<PreferenceFile>(path_, options_.busyTimeout);
    PreferenceFile::Outcome outcome = file->open(values_);
    std::string keptAs;
    std::string damage;
    if (outcome == PreferenceFile::Outcome::damaged) {
        damage = file->error();
        const std::filesystem::path aside = file->moveAside();
        if (aside.empty()) {
            notSaving(
                "PreferenceStore: " + path_.string() + " is damaged (" + damage +
                    ") and cannot be moved aside (" + file->error() +
                    "); playing from defaults without saving, so the file stays as it is. " +
                    "Make its folder writable and restart the game",
                "the save file is damaged and its folder is read-only. Make the folder writable and restart");
            return;
        }
        keptAs = aside.string();
        outcome = file->open(values_);
    }
    switch (outcome) {
        case PreferenceFile::Outcome::ok:
            break;
        case PreferenceFile::Outcome::busy:
            notSaving("PreferenceStore: " + path_.string() + " is locked by another program (" +
                          file->error() +
                          "); playing from defaults without saving, so nothing in it is overwritten. Close "
                          "the other " +
                          "program and restart the game",
                      "the save file is in use by another program. Close it and restart the game");
            return;
        default:
            notSaving("PreferenceStore: cannot read " + path_.string() + " (" + file->error() +
                          "); playing from defaults without saving, so the file stays as it is. Check its "
                          "permissions " +
                          "and restart the game",
                      "the save file cannot be read. Check its permissions and restart the game");
            return;
    }

    outcome = file->prepareForWriting();
    if (outcome == PreferenceFile::Outcome::busy) {
        notSaving(
            "PreferenceStore: " + path_.string() + " is locked by another program (" + file->error() +
                "); your progress was read but nothing is saved this time. Close the other program and " +
                "restart the game",
            "the save file is in use by another program. Close it and restart the game");
        return;
    }
    if (outcome != PreferenceFile::Outcome::ok) {
        notSaving(
            "PreferenceStore: " + path_.string() + " can be read but not written (" + file->error() +
                "); your progress was read but nothing is saved this time. Make the file and its folder " +
                "writable and restart the game",
            "the save file or its folder is read-only. Make them writable and restart the game");
        return;
    }

    if (!keptAs.empty())
        log("PreferenceStore: " + path_.string() + " was unreadable (" + damage + "); kept it as " + keptAs +
            " and started from defaults");
    else if (!existed)
        log("PreferenceStore: no preferences at " + path_.string() + " yet; starting from defaults");
    else if (wasEmpty)
        log("PreferenceStore: " + path_.string() +
            " was empty (0 bytes, as after a crash while it was first made); " + "starting from defaults");
    writer_ = std::make_unique<PreferenceWriter>(
        std::move(file), values_, [this](const std::string& line) { log(line); }, options_.retryPause);
}

void PreferenceStore::log(const std::string& line) const {
    if (options_.log)
        options_.log(line);
    else
        Debug::Log(line);
}

}  // namespace ringshot
