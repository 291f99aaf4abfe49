// A fresh engine world, screen and layer table per render test, and sprites made in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/sorting_layers.h"
#include "engine/resources/assets.h"

namespace rendertest {

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // The world, screen, layer table and log settings are global. Resetting them both before and
    // after each test keeps a test from inheriting leftovers and from passing its own on to
    // others.
    static void ResetAll() {
        eng::World::Reset();
        eng::Screen::Reset();
        eng::SortingLayers::Reset();
        eng::Debug::SetEnabled(true);
        eng::Debug::SetCapture(false);
    }
    static std::shared_ptr<const eng::Sprite> MakeSprite(int width, int height,
                                                         float pixelsPerUnit = 100) {
        auto s = std::make_shared<eng::Sprite>();
        // Built from the size alone, so two sprites of equal size share a path. At the default 100
        // pixels per unit, a 120 x 60 sprite measures 1.2 x 0.6 world units.
        s->path = "test/" + std::to_string(width) + "x" + std::to_string(height);
        s->width = width;
        s->height = height;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

}  // namespace rendertest
