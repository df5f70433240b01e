#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/RankingData.h"
#include "platform/store/StoreService.h"
#include "storage/RecordCodec.h"

namespace ringshot::test {

inline const std::string kBoard = "MAINSCORE";

// A fresh folder under $RINGSHOT_TEST_TMP (or the system temp folder), removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "store") {
        const char* base = std::getenv("RINGSHOT_TEST_TMP");
        std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + root.string());
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Waits (as a test may, never a frame) for the request's completion and delivers it by pumping, as the
// main thread would. A missing handle or a request that never completes is a test failure.
template <class T>
StoreMessage<T> await(StoreService& service, const std::shared_ptr<StoreRequest<T>>& request,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    if (!request) {
        ADD_FAILURE() << "the store service gave no request handle";
        return StoreMessage<T>::failure("no handle");
    }
    bool done = false;
    StoreMessage<T> received;
    request->onComplete([&](const StoreMessage<T>& message) {
        received = message;
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        service.waitForCompletion(std::chrono::milliseconds(50));
        service.pump();
    }
    if (!done) {
        ADD_FAILURE() << "store request did not complete within " << timeout.count() << " ms";
        return StoreMessage<T>::failure("timed out");
    }
    return received;
}

// The extra data the game sends: the whole memory-stream buffer of a ranking row.
inline std::vector<std::uint8_t> rankingExtraData(const std::string& name, std::int32_t score,
                                                  float playtime) {
    return writeRecordStream(RankingData{name, score, playtime, "2026/12/22"}, StreamForm::wholeBuffer);
}

}  // namespace ringshot::test
