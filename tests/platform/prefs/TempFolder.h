/*
 * Gives a test its own scratch directory for the lifetime of one object, so path() names an
 * existing folder only while that object lives.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ringshot::test {

// A fresh folder under $RINGSHOT_TEST_TMP (or the system temp folder), removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("RINGSHOT_TEST_TMP");
        std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "prefs-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so pattern must be writable and holds the real
        // name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + root.string());
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace ringshot::test
