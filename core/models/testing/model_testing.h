// Test support for models and cameras: a class registry of the test's own, put in place of
// the situation's while alive, and a plain model with a box and a counter of its draws.
#pragma once

#include <cstdint>
#include <memory>

#include "core/models/model.h"
#include "core/object/instance.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/object/testing/object_world.h"

// It starts empty even where the program's table is installed, so the test's classes win.
class ScopedModelRegistry {
public:
    ScopedModelRegistry() : previous_(gZylInstance) {
        const auto rows = builtInRegistrations();
        const auto resets = builtInInitFunctions();
        useBuiltInRegistrations({}, {});
        registry_ = std::make_unique<CZylInstance>();
        useBuiltInRegistrations(rows, resets);
        gZylInstance = registry_.get();
    }
    ~ScopedModelRegistry() { gZylInstance = previous_; }
    ScopedModelRegistry(const ScopedModelRegistry&) = delete;
    ScopedModelRegistry& operator=(const ScopedModelRegistry&) = delete;

    void add(std::uint32_t category, std::uint32_t classTag, InstanceCreator creator) {
        registry_->registerClass(category, classTag, creator);
    }

private:
    std::unique_ptr<CZylInstance> registry_;
    CZylInstance* previous_;
};

// A model the test holds itself; shared or not as told.
class TestModel : public CModel {
public:
    explicit TestModel(bool shared = false) : shared_(shared) {}
    void load(const char*) override {}
    void draw() override { ++draws; }
    void drawShadow(const SVector&, const SVector&) override {}
    void drawBox() override {}
    bool isShared() const override { return shared_; }
    CModel* clone() override {
        auto* copy = new TestModel(shared_);
        copy->assign(*this);
        return copy;
    }
    void collectTextureNames(StringList&) override {}
    bool segmentHits(const SVector&, const SVector&) override { return false; }
    bool segmentHitNearest(const SVector&, const SVector&, SModelHit&) override { return false; }
    void suppressExterior(int flag) override { suppressed = flag; }
    void setSize(const SVector& minimum, const SVector& maximum) { setBox(minimum, maximum); }

    int draws = 0;
    int suppressed = 0;

private:
    bool shared_;
};
