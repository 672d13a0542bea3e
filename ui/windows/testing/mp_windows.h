// Test support for the multiplayer windows: the flight-plan windows' folder, situation and
// desktop, a fresh network client over the fake transport, and the desktop's alerts.
#pragma once

#include <string>
#include <vector>

#include "core/net/netstate.h"
#include "core/net/testing/fake_transport.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/dialogs.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/testing/plan_window.h"

class MultiplayerWindowTest : public PlanWindowTest {
protected:
    MultiplayerWindowTest() : PlanWindowTest("mpwn") {}

    // Servers in the client's table, each with its state and ping time.
    struct SServerRow {
        const char* name;
        int state;
        float pingTime;
    };
    static void setServers(const std::vector<SServerRow>& rows) {
        netState.serverCount = static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SNetServer& s = netState.servers[i];
            s = SNetServer{};
            std::snprintf(s.name, sizeof s.name, "%s", rows[i].name);
            std::snprintf(s.host, sizeof s.host, "%s.example", rows[i].name);
            s.state = rows[i].state;
            s.pingTime = rows[i].pingTime;
        }
    }

    // The desktop's windows of a class, front first.
    template <class W>
    static std::vector<W*> windows() {
        std::vector<W*> found;
        for (CComponent* child : desktop->children())
            if (auto* w = dynamic_cast<W*>(child)) found.push_back(w);
        return found;
    }
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (CAlert* alert : windows<CAlert>()) {
            if (dynamic_cast<COKCancel*>(alert)) continue;
            char text[512];
            alert->getChildText(makeTag("mesg"), text, sizeof text);
            texts.emplace_back(text);
        }
        return texts;
    }
    static void idleDesktop() {
        for (CComponent* child : desktop->children())
            if (desktop->hasChild(child)) child->idleHooked();
    }

    const ScopedValue<int> motd_{autoShowMOTD, 1};
    int& autoShow = autoShowMOTD;
    ScopedNetClient client;
};
