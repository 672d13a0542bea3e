/*
 * Answers the object framework from function pointers and tables that the install steps fill
 * through programObjectParts. They are read anew on each call; without an alert handler the base
 * class answers, and without a plug-in maker the result is null.
 */
#include "app/objectseams.h"

#include "core/object/objectworld.h"

namespace {

class CProgramObjectWorld final : public CObjectWorld {
public:
    void showAlert(const char* text) override {
        if (parts.alert)
            parts.alert(text);
        else
            CObjectWorld::showAlert(text);
    }
    CStreamableObject* createPluginObject(std::uint32_t category, std::uint32_t classTag) override {
        return parts.pluginObjects ? parts.pluginObjects(category, classTag) : nullptr;
    }
    // The spans own nothing, so the tables behind them must outlive their use here.
    std::span<const SRegistrationRow> builtInRegistrations() override { return parts.rows; }
    std::span<const InitKillFunction> builtInInitFunctions() override { return parts.resets; }

    SProgramObjectParts parts;
};

CProgramObjectWorld objectWorldOfProgram;

}  // namespace

SProgramObjectParts& programObjectParts() { return objectWorldOfProgram.parts; }

void useProgramObjectWorld() { setObjectWorld(&objectWorldOfProgram); }
