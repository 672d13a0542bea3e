#include "core/sim/windsock.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/math/polar.h"
#include "core/math/vector.h"
#include "core/models/modelmanager.h"
#include "core/weather/objweather.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr double kSockPi = 3.14159265358979323846;
constexpr double kSockNudge = 1e-6;

double sockWrap(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 2 * kSockPi);
    return a < 0 ? a + 2 * kSockPi : a;
}

struct SSockModel {
    const char* part;
    const char* file;
};

const SSockModel kSockModels[] = {{"pole", "wind00h.bin"},
                                  {"sck1", "wind01h.bin"},
                                  {"sck2", "wind02h.bin"},
                                  {"sck3", "wind03h.bin"},
                                  {"sck4", "wind04h.bin"}};

}  // namespace

CStreamableObject* newWindsock() {
    auto* sock = new (std::nothrow) CWindsock;
    if (!sock) GTFO("No memory for wind sock.");
    return sock;
}

CWindsock::CWindsock() {
    setType("wdsk");
    gestalt_ |= gestalt::visible | gestalt::simulated | gestalt::hasModel | gestalt::placed;
    for (const SSockModel& model : kSockModels) loadModel(model.file, makeTag(model.part), 0, 0);
    // The pole stands for the object (its box follows the ground and places it in the view);
    // the socks hang from the pole top, below their own origin.
    selectDayModel(makeTag("pole"), 0);
}

CWindsock::~CWindsock() { delete weatherData_; }  // which leaves the weather system

CWorldObject* CWindsock::clone() {
    auto* copy = new CWindsock;
    copy->assignFrom(*this);
    copy->windDirection_ = windDirection_;
    copy->sockIndex_ = sockIndex_;
    return copy;
}

std::uint32_t CWindsock::sockPartFor(std::int32_t index) {
    switch (index) {
        case 0:
            return makeTag("sck4");
        case 1:
            return makeTag("sck3");
        case 2:
            return makeTag("sck2");
        case 3:
            return makeTag("sck1");
        default:
            GTFO("Illegal range");
            return 0;
    }
}

void CWindsock::Prepare() {
    CModelObject::Prepare();
    slewDirection_ = SVector();
    if (!weatherData_) weatherData_ = new CObjectWeatherData(position_);
}

void CWindsock::simulate() {
    if (!weatherData_) return;
    weatherData_->subscribe(position_);
    SVector wind;
    weatherData_->getWindVector(wind, position_);
    takeWind(wind);
}

void CWindsock::takeWind(const SVector& wind) {
    const SPolar polar(wind);
    // The weather's whole knots and degrees come back from the vector a hair under (5 kt as
    // 4.9999999999): nudged up before truncating, so they read as themselves.
    const double speed = polar.radius + kSockNudge;
    windDirection_ = static_cast<float>(polar.heading);
    // Whole fifths of the speed, 3 from 15 kt (checked before truncating: a wild speed stays 3).
    const double fifths = speed * 0.2;
    sockIndex_ = fifths >= 3.0 || !std::isfinite(fifths) ? 3 : static_cast<std::int32_t>(fifths);
    double degrees = sockWrap(polar.heading) * 180.0 / kSockPi + kSockNudge;
    if (degrees >= 360.0) degrees -= 360.0;
    const double knots = std::isfinite(speed) && speed < 2147483647.0 ? speed : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "Winds %03d at %d kts.", static_cast<int>(degrees), static_cast<int>(knots));
    setName(text);
}

void CWindsock::drawDetail() {
    CModelManager* manager = activeModelManager();
    if (!manager) return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    if (CMini3D::depthOf(origin) >= kDrawCutoff) return;
    manager->selectEntry(makeTag("pole"), 0);
    manager->draw();
    const float ambient = CMini3D::ambientLight;
    CMini3D::setAmbientLight(1.0f);
    manager->selectEntry(sockPartFor(sockIndex_), 0);
    pushMini3DMatrix(0.0, sockWrap(windDirection_ - kSockPi / 2), 0.0, 0.0, kPoleHeight, 0.0);
    manager->draw();
    popMini3DMatrix();
    CMini3D::setAmbientLight(ambient);
    manager->selectEntry(makeTag("pole"), 0);
}
