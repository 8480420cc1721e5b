#pragma once
// Textures live in CPU memory (we draw most art procedurally); a backend
// uploads them on first use and again whenever their version changes.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height);
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    /// RGBA, 8 bits each, packed as 0xAABBGGRR (byte order R, G, B, A in memory).
    std::vector<uint32_t>& pixels() { return m_Pixels; }
    const std::vector<uint32_t>& pixels() const { return m_Pixels; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    /// Call after changing pixels so backends upload again.
    void Apply() { ++m_Version; }
    uint64_t version() const { return m_Version; }
    uint64_t id() const { return m_Id; }
    std::string name;

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t p);

private:
    int m_Width, m_Height;
    std::vector<uint32_t> m_Pixels;
    uint64_t m_Version = 1;
    uint64_t m_Id;
};

class Sprite {
public:
    /// rect in texture pixels; pivot in 0..1 of the rect (0.5, 0.5 is the centre).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f);
    /// The whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);

    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    std::string name;

    /// Size in world units at scale 1.
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

} // namespace engine
