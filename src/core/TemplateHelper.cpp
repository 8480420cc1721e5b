#include "core/TemplateHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <unordered_map>
#include <vector>

namespace Kelvo {
namespace {

struct TemplatePool {
    engine::Ref<engine::SceneObject> source;
    std::vector<engine::Ref<engine::SceneObject>> free;
};

// Keyed by instance id; the handles tell when a template or copy is gone.
std::unordered_map<int, TemplatePool>& Pools() {
    static std::unordered_map<int, TemplatePool> pools;
    return pools;
}
std::unordered_map<int, engine::Ref<engine::SceneObject>>& CopyToTemplate() {
    static std::unordered_map<int, engine::Ref<engine::SceneObject>> map;
    return map;
}

TemplatePool& PoolOf(engine::SceneObject& t) {
    auto& pool = Pools()[t.GetInstanceID()];
    if (pool.source.Get() != &t) pool = TemplatePool{&t, {}}; // a reused id of a dead template
    return pool;
}

engine::SceneObject* MakeCopy(engine::SceneObject& t) {
    engine::SceneObject* copy = engine::SceneObject::Instantiate(t, nullptr);
    CopyToTemplate()[copy->GetInstanceID()] = &t;
    return copy;
}

} // namespace

void TemplateHelper::SetUpTemplate(engine::SceneObject* t) { SetUpTemplate(t, DEFAULT_INIT_NUMBER); }

void TemplateHelper::SetUpTemplate(engine::SceneObject* t, int initNumber) {
    if (!t) {
        engine::Log::Warning("TemplateHelper: cannot set up a pool for a missing template");
        return;
    }
    TemplatePool& pool = PoolOf(*t);
    for (int i = static_cast<int>(pool.free.size()); i < initNumber; ++i) {
        engine::SceneObject* copy = MakeCopy(*t);
        copy->SetActive(false);
        pool.free.emplace_back(copy);
    }
}

engine::SceneObject* TemplateHelper::Clone(engine::SceneObject* t) { return Clone(t, nullptr); }

engine::SceneObject* TemplateHelper::Clone(engine::SceneObject* t, engine::Transform* parent) {
    if (!t) {
        engine::Log::Warning("TemplateHelper: cannot clone a missing template");
        return nullptr;
    }
    TemplatePool& pool = PoolOf(*t);
    engine::SceneObject* copy = nullptr;
    while (!copy && !pool.free.empty()) {
        copy = pool.free.back().Get(); // copies destroyed with their parent are skipped
        pool.free.pop_back();
        if (copy && copy->IsBeingDestroyed()) copy = nullptr;
    }
    if (!copy) copy = MakeCopy(*t);
    copy->transform().SetParent(parent);
    copy->transform().localPosition = engine::Vector3::Zero();
    copy->transform().localRotation = 0;
    copy->SetActive(true);
    return copy;
}

engine::SceneObject* TemplateHelper::CloneTransform(engine::SceneObject* t) {
    engine::SceneObject* copy = Clone(t);
    if (copy) {
        copy->transform().SetPosition(t->transform().position());
        copy->transform().SetRotation(t->transform().rotation());
    }
    return copy;
}

engine::SceneObject* TemplateHelper::CloneRectTransform(engine::SceneObject* t) {
    engine::SceneObject* copy = Clone(t, t ? t->transform().parent() : nullptr);
    if (!copy) return nullptr;
    copy->transform().SetPosition(t->transform().position());
    copy->transform().SetRotation(t->transform().rotation());
    copy->transform().localScale = t->transform().localScale;
    auto* from = t->GetComponent<engine::RectTransform>();
    auto* to = copy->GetComponent<engine::RectTransform>();
    if (from && to) {
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->anchoredPosition = from->anchoredPosition;
        to->sizeDelta = from->sizeDelta;
    }
    return copy;
}

engine::SceneObject* TemplateHelper::CloneRenderer(engine::SceneObject* t) {
    engine::SceneObject* copy = Clone(t);
    if (copy) {
        auto* from = t->GetComponent<engine::SpriteRenderer>();
        auto* to = copy->GetComponent<engine::SpriteRenderer>();
        if (from && to) to->sprite = from->sprite;
    }
    return copy;
}

void TemplateHelper::Destroy(engine::SceneObject* object) {
    if (!object) return;
    auto it = CopyToTemplate().find(object->GetInstanceID());
    engine::SceneObject* t = it == CopyToTemplate().end() ? nullptr : it->second.Get();
    if (!t) {
        if (it != CopyToTemplate().end()) CopyToTemplate().erase(it);
        engine::SceneObject::Destroy(object);
        return;
    }
    object->SetActive(false);
    TemplatePool& pool = PoolOf(*t);
    for (auto& r : pool.free)
        if (r.Get() == object) return; // handed back twice
    pool.free.emplace_back(object);
}

int TemplateHelper::FreeCount(const engine::SceneObject* t) {
    if (!t) return 0;
    auto it = Pools().find(t->GetInstanceID());
    if (it == Pools().end() || it->second.source.Get() != t) return 0;
    int n = 0;
    for (auto& r : it->second.free) n += r.Get() != nullptr;
    return n;
}

void TemplateHelper::Clear() {
    Pools().clear();
    CopyToTemplate().clear();
}

} // namespace Kelvo
