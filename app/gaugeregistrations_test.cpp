/*
 * Runs gauge creation against a registry built afresh for each test and installed in gZylInstance,
 * which createGauge and the registration table's rows are checked through. A tag without a class
 * ends in a fatal error, unless a plug-in factory is set and answers for it. The last test walks
 * the table itself and compares each object made with its row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/registrations.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "core/object/zylinstance.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// The program's registry for the while, and a plug-in host that answers every pair it is
// asked for with a gauge of its own and remembers what it was asked.
class GaugeRegistryTest : public ::testing::Test {
protected:
    // Adds nothing to its base; the distinct type lets dynamic_cast tell a plug-in's gauge from a
    // built-in bitmap gauge.
    class CPluginGauge : public CBitmapGauge {};
    static CStreamableObject* pluginAnswer(std::uint32_t category, std::uint32_t classTag) {
        // Noted before the category is looked at, so a refused pair is remembered too.
        asked.push_back(classTag);
        return category == makeTag("gage") ? new CPluginGauge : nullptr;
    }
    GaugeRegistryTest() : previousRegistry_(gZylInstance) {
        installRegistrations();
        registry_ = std::make_unique<CZylInstance>();
        gZylInstance = registry_.get();
        asked.clear();
    }
    // The global is put back before registry_ is destroyed, so it never points at a dead registry.
    ~GaugeRegistryTest() override { gZylInstance = previousRegistry_; }

    // Static because pluginAnswer has no fixture object to reach; it outlives a test, hence the
    // clear in the constructor.
    static inline std::vector<std::uint32_t> asked;
    CZylInstance* previousRegistry_;
    std::unique_ptr<CZylInstance> registry_;
};

TEST_F(GaugeRegistryTest, RecordedClassesWithoutARegistrationStopThePanel) {
    for (const char* tag : {"amps", "betg", "gage", "HSI_"})
        EXPECT_FATAL(delete createGauge(makeTag(tag)), std::string("Invalid Guage Identifier (") + tag + ")");
}

TEST_F(GaugeRegistryTest, OnlyTagsNoBuiltInClassHoldsAreOfferedToPlugIns) {
    const PluginObjectFactory previous = usePluginObjectFactory(pluginAnswer);
    std::unique_ptr<CGauge> builtIn(createGauge(makeTag("bgge")));
    EXPECT_EQ(dynamic_cast<CPluginGauge*>(builtIn.get()), nullptr);
    EXPECT_NE(dynamic_cast<CBitmapGauge*>(builtIn.get()), nullptr);
    std::unique_ptr<CGauge> plugin(createGauge(makeTag("amps")));
    EXPECT_NE(dynamic_cast<CPluginGauge*>(plugin.get()), nullptr);
    // One entry proves both halves: "amps" was offered once and "bgge" not at all.
    EXPECT_EQ(asked, std::vector<std::uint32_t>{makeTag("amps")});
    usePluginObjectFactory(previous);
}

TEST_F(GaugeRegistryTest, EveryBuiltGaugeRowMakesTheClassItNames) {
    int made = 0;
    for (const SRegistrationRow& row : registrationTable()) {
        if (row.category != makeTag("gage")) continue;
        std::unique_ptr<CStreamableObject> object(registry_->create(row.category, row.classTag));
        // Skipped rows pass silently, so the minimum count at the end keeps an empty walk from
        // succeeding.
        if (!object) continue;  // a class still to come
        ++made;
        auto* gauge = dynamic_cast<CGauge*>(object.get());
        ASSERT_NE(gauge, nullptr) << row.className;
        StringSB name;
        gauge->className(name);
        EXPECT_EQ(std::string(name.text()), row.className);
        char signature[5];
        gauge->classSignature(signature);
        EXPECT_EQ(makeTag(signature), row.classTag) << row.className;
    }
    // bgge, need, dned, the recorded classes on their bases and tcag at least.
    EXPECT_GE(made, 33);
}

}  // namespace
