#include "engine/ui/Text.h"

#include "engine/render/TextMetrics.h"
#include "engine/ui/Theme.h"

#include <cmath>

namespace engine {
namespace {

struct Token {
    enum Kind { Word, Space, Icon, Newline } kind;
    std::string text;
    std::shared_ptr<Sprite> icon;
};

/// "<sprite name=coin>" or "<sprite name="coin">"; anything else in angle brackets stays text.
bool ParseIcon(const std::string& s, size_t at, size_t& end, std::string& name) {
    static const std::string OPEN = "<sprite";
    if (s.compare(at, OPEN.size(), OPEN) != 0) return false;
    size_t close = s.find('>', at);
    if (close == std::string::npos) return false;
    std::string inside = s.substr(at + OPEN.size(), close - at - OPEN.size());
    size_t key = inside.find("name=");
    if (key == std::string::npos) return false;
    std::string value = inside.substr(key + 5);
    while (!value.empty() && (value.back() == ' ' || value.back() == '/')) value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    name = value;
    end = close + 1;
    return true;
}

std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back({Token::Word, std::move(word), nullptr});
        word.clear();
    };
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        size_t end = 0;
        std::string name;
        if (c == '<' && ParseIcon(s, i, end, name)) {
            flush();
            if (auto sprite = UiIcons::Find(name)) out.push_back({Token::Icon, {}, sprite});
            i = end;
        } else if (c == '\n') {
            flush();
            out.push_back({Token::Newline, {}, nullptr});
            ++i;
        } else if (c == ' ') {
            flush();
            out.push_back({Token::Space, " ", nullptr});
            ++i;
        } else {
            word += c;
            ++i;
        }
    }
    flush();
    return out;
}

Vector2 Anchor(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f}; // x: 0 left .. 1 right; y: 0 top .. 1 bottom
}

} // namespace

void Text::ApplyStyle(const UiStyle& style, const UiLook& look) {
    fontSize = style.fontSize;
    bold = style.bold;
    color = look.text;
    shadowColor = style.textShadow;
}

const Text::Block& Text::Layout(int pixelSize, float maxWidth) const {
    uint64_t measure = TextMetrics::InstalledId();
    for (const CachedBlock& c : m_Cache)
        if (c.pixelSize == pixelSize && c.maxWidth == maxWidth && c.bold == bold && c.lineSpacing == lineSpacing &&
            c.measureId == measure && c.text == text)
            return c.block;
    // A handful of slots: the drawn size, the layout size and a shrink-to-fit search.
    constexpr size_t SLOTS = 6;
    CachedBlock entry{text, pixelSize, maxWidth, lineSpacing, bold, measure, LayoutUncached(pixelSize, maxWidth)};
    if (m_Cache.size() < SLOTS) {
        m_Cache.push_back(std::move(entry));
        return m_Cache.back().block;
    }
    size_t slot = m_CacheNext++ % SLOTS;
    m_Cache[slot] = std::move(entry);
    return m_Cache[slot].block;
}

Text::Block Text::LayoutUncached(int pixelSize, float maxWidth) const {
    Block block;
    block.pixelSize = std::max(1, pixelSize);
    float lineH = TextMetrics::LineHeight(block.pixelSize, bold);
    block.lineHeight = lineH * lineSpacing;
    float iconH = block.pixelSize * 1.05f;
    float spaceW = TextMetrics::MeasureLine(" ", block.pixelSize, bold).x;

    struct Item {
        const Token* token;
        float width;
    };
    std::vector<std::vector<Item>> lines(1);
    std::vector<float> widths(1, 0.f);
    bool pendingSpace = false;
    auto tokens = Tokenize(text);
    for (const Token& t : tokens) {
        if (t.kind == Token::Newline) {
            lines.emplace_back();
            widths.push_back(0);
            pendingSpace = false;
            continue;
        }
        if (t.kind == Token::Space) {
            pendingSpace = !lines.back().empty();
            continue;
        }
        float w = t.kind == Token::Icon
                      ? (t.icon->rect.height > 0 ? iconH * t.icon->rect.width / t.icon->rect.height : iconH)
                      : TextMetrics::MeasureLine(t.text, block.pixelSize, bold).x;
        float extra = pendingSpace ? spaceW : 0;
        if (maxWidth > 0 && !lines.back().empty() && widths.back() + extra + w > maxWidth + 0.5f) {
            lines.emplace_back();
            widths.push_back(0);
            extra = 0;
        }
        if (extra > 0) {
            static const Token SPACE{Token::Space, " ", nullptr};
            lines.back().push_back({&SPACE, spaceW});
        }
        lines.back().push_back({&t, w});
        widths.back() += extra + w;
        pendingSpace = false;
    }

    for (auto& items : lines) {
        Line line;
        float x = 0;
        std::string run;
        float runX = 0;
        auto flushRun = [&] {
            if (run.empty()) return;
            float w = TextMetrics::MeasureLine(run, block.pixelSize, bold).x;
            line.pieces.push_back({run, nullptr, runX, w});
            x = runX + w;
            run.clear();
        };
        for (const Item& it : items) {
            if (it.token->kind == Token::Icon) {
                flushRun();
                line.pieces.push_back({{}, it.token->icon, x, it.width});
                x += it.width;
            } else {
                if (run.empty()) runX = x;
                run += it.token->text;
                // Keep x moving for icons that follow; the run's width is measured whole.
                x = runX + TextMetrics::MeasureLine(run, block.pixelSize, bold).x;
            }
        }
        flushRun();
        line.width = x;
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    }
    block.height = block.lineHeight * block.lines.size();
    return block;
}

Vector2 Text::PreferredSize(float widthLimit) const {
    int px = static_cast<int>(std::lround(fontSize));
    Block unwrapped = Layout(px, 0);
    if (!wrap || widthLimit <= 0) return {unwrapped.width, unwrapped.height};
    const Block& wrapped = Layout(px, widthLimit);
    return {unwrapped.width, wrapped.height};
}

Text::Block Text::Fit(float width, float height, float pixelsPerUnit) const {
    const float share = UiTheme::Current().textShrinkBeforeWrap;
    const uint64_t measure = TextMetrics::InstalledId();
    const CachedFit& c = m_Fit;
    if (c.width == width && c.height == height && c.pixelsPerUnit == pixelsPerUnit && c.fontSize == fontSize &&
        c.minFontSize == minFontSize && c.lineSpacing == lineSpacing && c.share == share && c.bold == bold &&
        c.wrap == wrap && c.bestFit == bestFit && c.measureId == measure && c.text == text)
        return c.block;

    int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    auto fits = [&](const Block& b) { return b.width <= width + 0.5f && b.height <= height + 0.5f; };
    auto smaller = [](int size, int floor) { return std::max(floor, std::min(size - 1, static_cast<int>(size * 0.92f))); };
    Block block;
    if (!bestFit) {
        block = Layout(px, wrap ? width : 0);
    } else {
        const int minPx = std::min(px, std::max(1, static_cast<int>(std::lround(minFontSize * pixelsPerUnit))));
        if (wrap) {
            block = Layout(px, width);
            while (!fits(block) && px > minPx) block = Layout(px = smaller(px, minPx), width);
        } else {
            // One line as long as it can stay readable, then lines.
            const int limitPx = std::max(minPx, static_cast<int>(std::lround(px * share)));
            block = Layout(px, 0);
            while (!fits(block) && px > limitPx) block = Layout(px = smaller(px, limitPx), 0);
            if (!fits(block)) {
                const int wrapFrom = px;
                block = Layout(px, width);
                while (!fits(block) && px > minPx) block = Layout(px = smaller(px, minPx), width);
                // Lines that never fit (a badge too low for two): one line, smaller still, if that does.
                for (int one = wrapFrom; !fits(block) && one > minPx;) {
                    Block single = Layout(one = smaller(one, minPx), 0);
                    if (fits(single)) block = single;
                }
            }
        }
    }
    m_Fit = {text, width, height, pixelsPerUnit, fontSize, minFontSize, lineSpacing, share, bold, wrap, bestFit,
             measure, block};
    return block;
}

void Text::Draw(std::vector<DrawItem>& out, const UiDrawContext& ctx) const {
    if (text.empty()) return;
    const Rect& r = ctx.screenRect;
    if (fontSize * ctx.pixelsPerUnit < 0.5f) return;
    Block block = Fit(r.width, r.height, ctx.pixelsPerUnit);
    Vector2 a = Anchor(alignment);
    float top = r.y + (r.height - block.height) * a.y;
    float iconH = block.pixelSize * 1.05f;
    auto emit = [&](Vector2 offset, Color color, bool icons) {
        for (size_t i = 0; i < block.lines.size(); ++i) {
            const Line& line = block.lines[i];
            float lineX = r.x + (r.width - line.width) * a.x + offset.x;
            float cy = top + block.lineHeight * (i + 0.5f) + offset.y;
            for (const Piece& p : line.pieces) {
                DrawItem item;
                if (p.icon) {
                    if (!icons) continue;
                    item.kind = DrawItem::Quad;
                    item.quad.texture = p.icon->texture.get();
                    item.quad.source = p.icon->rect;
                    item.quad.center = {lineX + p.x + p.width * 0.5f, cy};
                    item.quad.size = {p.width, iconH};
                    item.quad.color = ctx.Tint(Color::White());
                } else {
                    item.kind = DrawItem::Text;
                    item.text.text = p.text;
                    item.text.center = {lineX + p.x, cy};
                    item.text.pixelHeight = static_cast<float>(block.pixelSize);
                    item.text.align = TextAlign::Left;
                    item.text.bold = bold;
                    item.text.color = ctx.Tint(color);
                }
                out.push_back(std::move(item));
            }
        }
    };
    if (shadowColor.a > 0)
        emit({shadowOffset.x * ctx.pixelsPerUnit, -shadowOffset.y * ctx.pixelsPerUnit}, shadowColor, false);
    emit({}, color, true);
}

} // namespace engine
