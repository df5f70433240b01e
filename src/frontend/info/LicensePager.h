#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu/MenuButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace ringshot {

// Shows a long text (the licences) a page at a time, so its lines can be drawn at a readable size: the
// text the view holds when the pager starts is cut into pages of at most `linesPerPage` lines, only
// ever before a line that starts an entry (indented lines continue the one above).
class LicensePager final : public Component {
public:
    // --- set by the scene ---
    Ref<Text> View;
    Ref<TextMesh> PageLabel;  // "1 / 3"
    // Shown disabled where they cannot turn: back on the first page, on on the last. May be empty.
    Ref<MenuButton> PreviousButton;
    Ref<MenuButton> NextButton;
    int linesPerPage = 11;

    static std::vector<std::string> paginate(std::string_view text, int linesPerPage);

    void Start() override;
    // Cuts the text into pages of this many lines from now on (the text size changed), keeping the
    // line the page in view starts with in view.
    void setLinesPerPage(int lines);
    void Next();
    void Previous();
    int page() const { return page_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }

private:
    void show();
    std::vector<std::string> pages_;
    std::string whole_;
    bool started_ = false;
    int page_ = 0;
};

}  // namespace ringshot
