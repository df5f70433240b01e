#pragma once

#include <string_view>

namespace ringshot {

// The public leaderboard page's files (src/leaderboard/web), built into the server so it serves them
// without a document root: nothing on disk to misplace or tamper with, and no external assets.
class PublicPageAssets {
public:
    struct Asset {
        std::string_view path;  // as requested, "/" for the page itself
        std::string_view contentType;
        std::string_view body;
    };

    // The asset at a request path, or nullptr.
    static const Asset* find(std::string_view path);
    // Every asset, for the route table.
    static const Asset* begin();
    static const Asset* end();
};

}  // namespace ringshot
