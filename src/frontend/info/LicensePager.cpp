/*
 * Cuts a text into pages that break between entries and shows one of them in a text view. Start
 * takes the full text from the view, paginate turns it into page strings, and show writes the
 * current page, the page label and the button states. The full text stays in whole_, because the
 * view holds just one page from then on and a new page size has to be cut from the whole.
 */
#include "frontend/info/LicensePager.h"

#include <algorithm>

namespace ringshot {

std::vector<std::string> LicensePager::paginate(std::string_view text, int linesPerPage) {
    std::vector<std::string_view> lines;
    // The <= lets an empty last line through, so an empty text gives one empty line; the trimming
    // below removes it and no page results.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();

    std::vector<std::string> pages;
    // At least one line per page, so zero or a negative setting still moves forward through the
    // text.
    const std::size_t limit = static_cast<std::size_t>(std::max(linesPerPage, 1));
    std::size_t first = 0;
    while (first < lines.size()) {
        std::size_t end = std::min(first + limit, lines.size());
        // Step back to the start of an entry, unless the entry alone is longer than a page.
        if (end < lines.size()) {
            std::size_t cut = end;
            while (cut > first + 1 && lines[cut].starts_with("  ")) --cut;
            // If no entry starts after the page's first line, the full page is kept and the entry
            // is split, so end always lies past first.
            if (cut > first + 1 || !lines[cut].starts_with("  ")) end = cut;
        }
        std::string page;
        for (std::size_t i = first; i < end; ++i) page += std::string(lines[i]) + (i + 1 < end ? "\n" : "");
        pages.push_back(std::move(page));
        first = end;
        while (first < lines.size() && lines[first].empty()) ++first;  // no page starts with a gap
    }
    return pages;
}

void LicensePager::Start() {
    // Must come before show(), which replaces the view's text with the first page.
    if (Text* view = View.get()) whole_ = view->text();
    pages_ = paginate(whole_, linesPerPage);
    started_ = true;
    page_ = 0;
    show();
}

void LicensePager::setLinesPerPage(int lines) {
    if (lines == linesPerPage) return;
    linesPerPage = lines;
    if (!started_) return;
    // The number of the page's first line in the whole text.
    std::size_t before = 0;
    // Counts with the old pages, so it must run before they are cut again. A page of n lines holds
    // n - 1 newlines, hence the 1 added for each page.
    for (int p = 0; p < page_ && p < pageCount(); ++p)
        before += static_cast<std::size_t>(std::count(pages_[static_cast<std::size_t>(p)].begin(),
                                                      pages_[static_cast<std::size_t>(p)].end(), '\n')) +
                  1;
    pages_ = paginate(whole_, linesPerPage);
    page_ = 0;
    // Finds the new page that holds line `before`. If that is 9 and the new pages have 5, 4 and
    // more lines, seen goes 0, 5, 9 and the third page is chosen. The last page is taken if no
    // earlier one fits.
    for (std::size_t seen = 0; page_ + 1 < pageCount(); ++page_) {
        const std::size_t lines =
            static_cast<std::size_t>(std::count(pages_[static_cast<std::size_t>(page_)].begin(),
                                                pages_[static_cast<std::size_t>(page_)].end(), '\n')) +
            1;
        if (seen + lines > before) break;
        seen += lines;
    }
    show();
}

void LicensePager::Next() {
    if (page_ + 1 < pageCount()) ++page_;
    show();
}

void LicensePager::Previous() {
    if (page_ > 0) --page_;
    show();
}

void LicensePager::show() {
    if (MenuButton* previous = PreviousButton.get()) previous->disabled = page_ <= 0;
    if (MenuButton* next = NextButton.get()) next->disabled = page_ + 1 >= pageCount();
    // With no pages both buttons are already disabled above, and the view and label keep what they
    // had.
    if (pages_.empty()) return;
    if (Text* view = View.get()) view->setText(pages_[static_cast<std::size_t>(page_)]);
    if (TextMesh* label = PageLabel.get())
        label->setText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
}

}  // namespace ringshot
