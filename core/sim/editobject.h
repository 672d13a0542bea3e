// The scenery editor's marker: a flat cross that blinks white and red where the editor works,
// drawn only while the editor runs and steered with the slew keys.
#pragma once

#include <cstdint>

#include "core/sim/modelobject.h"

struct SGrowableTriangleList;

// The marker's blink: its colour (ARGB) and the time gathered towards the next toggle, in
// 1/65,536 s.
extern std::uint32_t gEditMarkerColour;
extern std::int32_t gEditMarkerTime;

// Adds a frame's time to the blink; each time more than 1/8 s has gathered the colour toggles
// once (however long the frame) and the remainder stays. Returns the colour.
std::uint32_t stepEditMarkerBlink(std::int32_t ticks);
// The cross's two bars in the object's horizontal plane, in the colour with alpha forced opaque.
void buildEditMarker(SGrowableTriangleList& list, std::uint32_t colour);

// The latitude and longitude both editor objects start at (arc-seconds): near San Francisco.
inline constexpr double kEditDefaultLatitude = 135428.0;
inline constexpr double kEditDefaultLongitude = 855450.0;

class CEditObject : public CModelObject {
public:
    CEditObject();
    // Tells the release handler, whoever deletes the marker.
    ~CEditObject() override;

    void draw() override;
    void drawDetail() override;
    bool isVisible() override;
    void bindKeys() override;
    int setModelTransform() override;
};

// Told when a marker is deleted (the editor keeps one); null puts the silent default back.
using EditObjectReleaseHandler = void (*)(CEditObject* marker);
void setEditObjectReleaseHandler(EditObjectReleaseHandler handler);

// The class registry's maker for ('wobj', 'edit').
CStreamableObject* createEditObject();
