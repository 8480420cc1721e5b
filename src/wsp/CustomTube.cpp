/*
 * Translates between a tube's colour list and the child objects that show it. ReadFromChilds turns
 * marker sprites into palette indices and WriteToChilds rebuilds the markers from the indices;
 * both take the palette from the nearest CustomLevel above. Colours and GetAnchors run top first,
 * while the anchor objects are stored bottom first, so code that needs hierarchy order has to
 * reverse. Create builds a new tube from a board tube with that same storage order.
 */
#include "wsp/CustomTube.h"

#include "wsp/CustomBall.h"
#include "wsp/CustomLevel.h"
#include "wsp/ListBallColorConfig.h"
#include "wsp/Tube.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelvo::WSP {

CustomLevel* CustomTube::Level() const {
    for (engine::SceneObject* o = &sceneObject(); o; o = o->parent())
        if (auto* level = o->GetComponent<CustomLevel>()) return level;
    return nullptr;
}

std::vector<engine::SceneObject*> CustomTube::GetAnchors() const {
    std::vector<engine::SceneObject*> anchors;
    if (!sampleParent) return anchors;
    // Children marked for destruction can still be listed, so they are skipped; the lift point
    // shares this parent but isn't a resting slot.
    for (const auto& child : sampleParent->children())
        if (!child->IsBeingDestroyed() && child.get() != ballAboveSample.Get()) anchors.push_back(child.get());
    std::reverse(anchors.begin(), anchors.end());
    return anchors;
}

std::vector<CustomBall*> CustomTube::GetMarkers() const {
    std::vector<CustomBall*> markers;
    if (!ballParent) return markers;
    // Without the destruction check, a read right after WriteToChilds could count the old markers
    // beside the new ones.
    for (const auto& child : ballParent->children())
        if (!child->IsBeingDestroyed())
            if (auto* m = child->GetComponent<CustomBall>()) markers.push_back(m);
    return markers;
}

void CustomTube::ReadFromChilds() {
    const CustomLevel* level = Level();
    const ListBallColorConfig* palette = level && level->listColor ? level->listColor.get() : nullptr;
    listColorID.clear();
    int i = 0;
    for (CustomBall* marker : GetMarkers()) {
        marker->sceneObject().name = fmt::format("Ball_{}", i++);
        const engine::SpriteRenderer* r = marker->Renderer();
        int color = -1;
        // With no palette, renderer or sprite the loop doesn't run and the colour stays -1. If two
        // colours share a sprite, the lower index wins.
        for (int c = 0; palette && r && r->sprite && c < palette->Count(); ++c) {
            const auto& sprites = palette->GetSprites(c);
            if (std::find(sprites.begin(), sprites.end(), r->sprite) != sprites.end()) {
                color = c;
                break;
            }
        }
        if (color < 0) engine::Log::Warningf("CustomTube {}: {} shows no palette colour", name(), marker->name());
        // An unknown colour is stored too, so entry i still belongs to marker i.
        listColorID.push_back(color);
    }
}

void CustomTube::WriteToChilds() {
    if (!ballParent) return;
    for (CustomBall* marker : GetMarkers()) engine::SceneObject::Destroy(&marker->sceneObject());
    const CustomLevel* level = Level();
    const ListBallColorConfig* palette = level && level->listColor ? level->listColor.get() : nullptr;
    std::vector<engine::SceneObject*> anchors = GetAnchors();
    const int count = static_cast<int>(listColorID.size());
    for (int i = 0; i < count; ++i) {
        auto* obj = engine::SceneObject::Create(fmt::format("Ball_{}", i), &ballParent->transform());
        auto* renderer = obj->AddComponent<engine::SpriteRenderer>();
        if (palette) {
            const auto& sprites = palette->GetSprites(listColorID[i]);
            if (!sprites.empty()) renderer->sprite = sprites.front();
        }
        obj->AddComponent<CustomBall>()->spriteRenderer = renderer;
        // Balls fill from the bottom, leaving free slots on top. With size 4 and 3 balls, i = 0,
        // 1, 2 land on anchors 1, 2, 3, the last being the lowest. With 5 balls in size 4 the
        // first index is -1, and that marker gets no anchor position.
        int anchor = size + i - count;
        if (anchor >= 0 && anchor < static_cast<int>(anchors.size()))
            obj->transform().SetPosition(anchors[anchor]->transform().position());
    }
}

void CustomTube::SetEmpty() {
    listColorID.clear();
    WriteToChilds();
}

// Entry size - 1 holds the picture for that size; a size outside the list keeps the present one.
void CustomTube::ApplySize() {
    if (tubeRender && size >= 1 && size <= static_cast<int>(listTubeSprite.size()))
        tubeRender->sprite = listTubeSprite[size - 1];
}

void CustomTube::SetMinorAddTube() {
    if (CustomLevel* level = Level()) level->bonusTubeAdded = this;
}

void CustomTube::ToggleSample() {
    if (sampleParent) sampleParent->SetActive(!sampleParent->activeSelf());
}

void CustomTube::AutoSetSamplePosition() {
    std::vector<engine::SceneObject*> anchors = GetAnchors();
    std::reverse(anchors.begin(), anchors.end()); // hierarchy order: first is the bottom one
    const int n = static_cast<int>(anchors.size());
    // A single anchor gives no direction and would divide by zero below.
    if (n < 2) return;
    engine::Vector3 first = anchors.front()->transform().position();
    engine::Vector3 last = anchors.back()->transform().position();
    // The end anchors stay put and the rest are spread evenly between them. With four anchors and
    // heights from 0.5 to 3.5 the step is 1, so the middle two go to 1.5 and 2.5 and the lift
    // point to 5.5.
    engine::Vector3 step = (last - first) * (1.f / static_cast<float>(n - 1));
    for (int i = 1; i < n - 1; ++i) anchors[i]->transform().SetPosition(first + step * static_cast<float>(i));
    if (ballAboveSample) ballAboveSample->transform().SetPosition(last + step * 2.f);
}

CustomTube* CustomTube::Create(const std::string& name, engine::Transform* parent, const Tube& tpl) {
    auto* root = engine::SceneObject::Create(name, parent);
    auto* tube = root->AddComponent<CustomTube>();

    auto* body = engine::SceneObject::Create("Body", &root->transform());
    auto* bodyRender = body->AddComponent<engine::SpriteRenderer>();
    if (const engine::SpriteRenderer* from = tpl.tubeRender.Get()) {
        body->transform().localPosition = from->transform().localPosition;
        bodyRender->sprite = from->sprite;
        bodyRender->color = from->color;
        bodyRender->sortingOrder = from->sortingOrder;
        bodyRender->flipX = from->flipX;
        bodyRender->flipY = from->flipY;
    }
    tube->tubeRender = bodyRender;
    tube->listTubeSprite = tpl.listTubeSprite;

    auto* sample = engine::SceneObject::Create("Sample", &root->transform(), false);
    const engine::Transform* tplRoot = &tpl.transform();
    if (tpl.sample) sample->transform().localPosition = tpl.sample->transform().localPosition;
    // Positions are taken relative to the template's root, so the anchors sit
    // in this tube exactly where they sit in a board tube.
    auto localOf = [&](const engine::SceneObject& o) { return tplRoot->InverseTransformPoint(o.transform().position()); };
    // Walks the template's top-first list backwards so the bottom anchor is created first: four
    // slots are made as Slot-3, Slot-2, Slot-1, Slot-0. A missing template anchor still gets an
    // object, so the count matches `size`.
    for (int k = static_cast<int>(tpl.listBallSample.size()) - 1; k >= 0; --k) {
        auto* anchor = engine::SceneObject::Create(fmt::format("Slot-{}", k), &sample->transform());
        if (const engine::SceneObject* from = tpl.listBallSample[k].Get())
            anchor->transform().SetPosition(root->transform().TransformPoint(localOf(*from)));
    }
    auto* lift = engine::SceneObject::Create("ball_above_sample", &sample->transform());
    if (const engine::SceneObject* from = tpl.ballAboveSample.Get())
        lift->transform().SetPosition(root->transform().TransformPoint(localOf(*from)));
    tube->sampleParent = sample;
    // GetAnchors needs this handle to leave the lift point out.
    tube->ballAboveSample = lift;
    tube->ballParent = engine::SceneObject::Create("Balls", &root->transform());
    tube->size = static_cast<int>(tpl.listBallSample.size());
    // Replaces the copied body picture when the list has an entry for this size.
    tube->ApplySize();
    return tube;
}

} // namespace Kelvo::WSP
