#pragma once
// Tween tests step the manager by hand with the virtual clock's 1/60 s, so
// "0.3 s later" is an exact number of frames.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cstdlib>

class TweenTest : public ::testing::Test {
protected:
    static constexpr float STEP = engine::Time::VIRTUAL_STEP;

    void SetUp() override {
        engine::Log::SetConsoleEnabled(std::getenv("KELVO_TEST_LOG") != nullptr);
        engine::Tweens::Clear();
    }
    void TearDown() override {
        engine::Tweens::Clear();
        engine::SceneManager::Reset();
        engine::Runtime::Reset();
    }

    /// Frames of 1/60 s; timeScale scales the scaled clock only.
    static void Frames(int count, float timeScale = 1) {
        for (int i = 0; i < count; ++i) engine::Tweens::Update(STEP * timeScale, STEP);
    }
    static engine::SceneObject* Make(const char* name = "Obj") { return engine::SceneObject::Create(name); }
    /// Destroy is deferred to the end of a frame; this is that end.
    static void DestroyNow(engine::SceneObject* o) {
        engine::SceneObject::Destroy(o);
        engine::Runtime::FlushDestroys();
    }
};
