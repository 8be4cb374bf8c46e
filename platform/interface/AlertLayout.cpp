/*
 * Computes an alert's geometry in pixels, measuring with the shared TextRenderer. Make wraps the
 * text, sizes the buttons, takes the window size from the larger of the two, and then places the
 * buttons against the right margin. ButtonAt does the reverse, turning a point into a button
 * index.
 */
#include "platform/interface/AlertLayout.h"

#include <algorithm>

#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform {

namespace {
constexpr int32 kMinWidth = 310;
constexpr int32 kMaxTextWidth = 480;
constexpr int32 kStripeWidth = 30;
constexpr int32 kMargin = 12;
constexpr int32 kButtonGap = 8;
constexpr int32 kButtonPadding = 20;
constexpr int32 kUsualButtonWidth = 75;

// Splits at line breaks, then wraps words that would pass the widest line.
std::vector<std::string> BreakLines(const std::string& text) {
    sdl::TextRenderer& font = sdl::TextRenderer::Instance();
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (font.Width(paragraph) > kMaxTextWidth) {
            size_t cut = paragraph.size();
            // Steps back from space to space until the part before one fits. If "aaa bbb ccc" is
            // too wide but "aaa bbb" fits, cut is 7: that part becomes a line, the space is
            // dropped, and "ccc" goes round again.
            while (cut > 0) {
                cut = paragraph.rfind(' ', cut - 1);
                if (cut == std::string::npos) { cut = 0; break; }
                if (font.Width(paragraph.substr(0, cut)) <= kMaxTextWidth) break;
            }
            if (cut == 0) break;  // one long word: let it run on
            lines.push_back(paragraph.substr(0, cut));
            paragraph.erase(0, cut + 1);
        }
        // Empty paragraphs are kept, so "a\n\nb" gives three lines and an empty text gives one.
        lines.push_back(paragraph);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}
}  // namespace

AlertLayout AlertLayout::Make(const std::string& title, const std::string& text,
                              const std::vector<std::string>& labels, button_width rule, alert_type type) {
    sdl::TextRenderer& font = sdl::TextRenderer::Instance();
    AlertLayout layout;
    layout.title = title;
    layout.labels = labels;
    layout.lines = BreakLines(text);
    layout.stripe = type != B_EMPTY_ALERT;
    layout.lineHeight = font.LineHeight();
    layout.textLeft = (layout.stripe ? kStripeWidth : 0) + kMargin;
    layout.textTop = kMargin;

    std::vector<int32> widths;
    int32 widest = 0;
    for (const std::string& label : labels) {
        widths.push_back(font.Width(label) + kButtonPadding);
        widest = std::max(widest, widths.back());
    }
    for (int32& w : widths) {
        switch (rule) {
            case B_WIDTH_FROM_WIDEST: w = widest; break;
            case B_WIDTH_FIXED: w = kUsualButtonWidth; break;
            case B_WIDTH_FROM_LABEL: break;
            case B_WIDTH_AS_USUAL:
            // The usual width is a minimum: a 40-pixel label gives 60 with padding and is raised
            // to 75, while a 90-pixel label keeps its 110.
            default: w = std::max(w, kUsualButtonWidth); break;
        }
    }
    int32 buttonsWidth = 0;
    for (int32 w : widths) buttonsWidth += w;
    // The max keeps an alert without buttons from getting a negative gap.
    buttonsWidth += kButtonGap * std::max<int32>(0, int32(widths.size()) - 1);

    int32 textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, font.Width(line));
    // A line that could not be wrapped may pass kMaxTextWidth; the window then grows to hold it.
    layout.width = std::max({kMinWidth, layout.textLeft + textWidth + kMargin,
                             layout.textLeft + buttonsWidth + kMargin});
    const int32 buttonHeight = layout.lineHeight + 10;
    const int32 buttonTop = layout.textTop + int32(layout.lines.size()) * layout.lineHeight + kMargin + 4;
    layout.height = buttonTop + buttonHeight + kMargin;

    // Two buttons of 75 take 158 with their gap. In a window 310 wide x starts at 140, giving
    // boxes 140 to 214 and 223 to 297, edges included, with 12 pixels left over on the right.
    int32 x = layout.width - kMargin - buttonsWidth;
    for (int32 w : widths) {
        layout.buttons.push_back(AlertBox{x, buttonTop, x + w - 1, buttonTop + buttonHeight - 1});
        x += w + kButtonGap;
    }
    return layout;
}

// The index matches the order of the labels; the gaps between buttons give -1.
int32 AlertLayout::ButtonAt(int32 x, int32 y) const {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].Contains(x, y)) return int32(i);
    }
    return -1;
}

}  // namespace zorbalt::platform
