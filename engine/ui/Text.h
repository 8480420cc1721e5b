#pragma once
// Text drawn by the backend's fonts at its on-screen pixel size (crisp at any
// window size). Supports line breaks, word wrapping, shrinking to fit and
// inline icons: "<sprite name=coin>" (or name="coin") draws the icon
// registered in UiIcons, as tall as the line. An unknown icon is left out.
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;      ///< canvas units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;         ///< break lines at spaces to fit the width
    /// Fits the text to its rectangle. A wrapping text shrinks (down to minFontSize) until its
    /// lines fit; a one-line text first shrinks to the theme's textShrinkBeforeWrap share of
    /// its size, then breaks into lines, shrinking on to minFontSize. Nothing is ever cut:
    /// what still does not fit overflows, and the layout check says so.
    bool bestFit = false;
    float minFontSize = 20;
    float lineSpacing = 1;
    /// A copy drawn under the text, offset by shadowOffset (canvas units, y up).
    Color shadowColor = Color::Clear();
    Vector2 shadowOffset{0, -4};

    void SetText(std::string value) { text = std::move(value); }
    void ApplyStyle(const UiStyle& style, const UiLook& look);

    void Draw(std::vector<DrawItem>& out, const UiDrawContext& ctx) const override;
    /// Unwrapped width and, for that width limit (0: none), the wrapped height.
    Vector2 PreferredSize(float widthLimit) const override;

    /// One laid-out piece: a text run or an icon, in pixels from the block's top-left.
    struct Piece {
        std::string text;
        std::shared_ptr<Sprite> icon;
        float x = 0, width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    struct Block {
        std::vector<Line> lines;
        float width = 0, lineHeight = 0, height = 0;
        int pixelSize = 0;
    };
    /// Lays the text out at `pixelSize`, wrapping at `maxWidth` pixels (0: no wrapping).
    /// The last few answers are kept, so an unchanged label is not measured again each frame.
    const Block& Layout(int pixelSize, float maxWidth) const;
    /// The text as it is drawn in a box of `width` x `height` pixels at `pixelsPerUnit`.
    Block Fit(float width, float height, float pixelsPerUnit) const;

private:
    Block LayoutUncached(int pixelSize, float maxWidth) const;
    struct CachedBlock {
        std::string text;
        int pixelSize = 0;
        float maxWidth = 0, lineSpacing = 0;
        bool bold = false;
        uint64_t measureId = 0;
        Block block;
    };
    mutable std::vector<CachedBlock> m_Cache;
    struct CachedFit {
        std::string text;
        float width = -1, height = -1, pixelsPerUnit = 0, fontSize = 0, minFontSize = 0, lineSpacing = 0, share = 0;
        bool bold = false, wrap = false, bestFit = false;
        uint64_t measureId = 0;
        Block block;
    };
    mutable CachedFit m_Fit;
    mutable size_t m_CacheNext = 0;
};

} // namespace engine
