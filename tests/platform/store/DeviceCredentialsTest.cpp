/*
 * Checks on real files in a scratch folder what the credentials store writes, reads back and
 * refuses. Each test drives one store object but inspects the disk directly, for mode bits, links
 * and leftover names. The error string tells two kinds of empty load apart: left empty, nothing is
 * kept for that server; filled, the file itself was refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/store/DeviceCredentials.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

// Uses lstat so that a link would report itself and not its target; the mask drops the file type
// and keeps the permission bits.
mode_t modeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

TEST(DeviceCredentials, KeepsOneIdentityPerServerInAnOwnerOnlyFile) {
    ScratchFolder folder;
    const mode_t previous = ::umask(0);  // even a permissive umask must not widen it
    DeviceCredentials credentials(folder.path() / DeviceCredentials::kFileName);
    std::string error;
    EXPECT_FALSE(credentials.load("http://127.0.0.1:1", error));
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(credentials.save("http://127.0.0.1:1", {7, std::string(64, 'a')}, error)) << error;
    // The id is the largest unsigned 64-bit value, which a detour through a signed integer or a
    // double would change.
    ASSERT_TRUE(credentials.save("https://scores.example.org:443", {18446744073709551615ull, "b"}, error))
        << error;
    ::umask(previous);

    EXPECT_EQ(modeOf(credentials.file()), 0600u);
    auto first = credentials.load("http://127.0.0.1:1", error);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userId, 7u);
    EXPECT_EQ(first->token, std::string(64, 'a'));
    auto second = credentials.load("https://scores.example.org:443", error);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->userId, 18446744073709551615ull);
    EXPECT_FALSE(std::filesystem::exists(credentials.file().string() + ".tmp"));

    ASSERT_TRUE(credentials.forget("http://127.0.0.1:1", error)) << error;
    EXPECT_FALSE(credentials.load("http://127.0.0.1:1", error));
    EXPECT_TRUE(credentials.load("https://scores.example.org:443", error))
        << "forgetting one server keeps the others";
    EXPECT_EQ(modeOf(credentials.file()), 0600u);
}

TEST(DeviceCredentials, NarrowsAWidenedFileAndRefusesALinkOrGarbage) {
    ScratchFolder folder;
    const auto file = folder.path() / DeviceCredentials::kFileName;
    DeviceCredentials credentials(file);
    std::string error;
    ASSERT_TRUE(credentials.save("local", {1, "t"}, error)) << error;

    ::chmod(file.c_str(), 0644);
    std::string notice;
    EXPECT_TRUE(credentials.load("local", error, &notice)) << error;
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_NE(notice.find("made them private"), std::string::npos) << "the developer log should hear of it";

    const auto elsewhere = folder.path() / "elsewhere.json";
    // The link's target is the valid file that loaded a moment ago, so only the link itself can be
    // the reason for the refusal.
    std::filesystem::rename(file, elsewhere);
    std::filesystem::create_symlink(elsewhere, file);
    error.clear();
    EXPECT_FALSE(credentials.load("local", error));
    EXPECT_FALSE(error.empty()) << "a link in place of the file must not be followed";
    // Removes the link, not its target; otherwise the garbage below would be written through it
    // into elsewhere.json.
    std::filesystem::remove(file);

    { std::ofstream(file) << "not json"; }
    error.clear();
    EXPECT_FALSE(credentials.load("local", error));
    EXPECT_NE(error.find("remove it"), std::string::npos) << error;
}

}  // namespace
}  // namespace ringshot::test
