// The aero parts: the visible movable surfaces of an air vehicle's model (ailerons, elevator,
// rudder, flaps, spoilers, slats), moved every frame from the values the flight model
// computes. An articulated part turns or shifts a named part of its model; a keyed part runs a
// named keyframe animation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/includefile.h"
#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

class CModelManager;
class StringList;

// What an articulated model offers its aero parts: a named part's position and orientation.
class CArticulatedPartAccess {
public:
    virtual ~CArticulatedPartAccess() = default;
    virtual bool partPosition(const char* name, SVector& out) const = 0;
    virtual bool partOrientation(const char* name, SVector& out) const = 0;
    virtual void setPartPosition(const char* name, const SVector& position) = 0;
    virtual void setPartOrientation(const char* name, const SVector& angles) = 0;
    virtual void setPartHidden(const char* name, bool hidden) {
        (void)name;
        (void)hidden;
    }
};

// What a keyframe model offers its keyed parts: runs a named animation.
class CKeyframeAccess {
public:
    virtual ~CKeyframeAccess() = default;
    virtual void runKeyframe(const char* name, double a, double b) = 0;
};

class CAeroPart : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual CAeroPart* clone() const = 0;
    virtual void captureRestPose() {}
    virtual void apply() = 0;
    virtual void setTravel(const SVector& v) {
        travel = v;
        hasTravel = 1;
    }
    virtual void setSwing(const SVector& v) {
        swing = v;
        hasSwing = 1;
    }
    virtual void bindModel(CModelManager* manager) = 0;
    // The tag a manager writes the part under.
    virtual const char* listTag() const = 0;

    StringSB partName;
    const double* deflectionSource = nullptr;
    const double* positionSource = nullptr;
    StringSB channelName;
    StringSB deployName;
    std::int32_t direction = 1;
    std::int32_t hasTravel = 0;
    std::int32_t hasSwing = 0;
    SVector travel;
    SVector swing;  // radians

protected:
    // A copy of the read fields, unbound.
    void copyFieldsTo(CAeroPart& copy) const;
};

class CArticAeroPart : public CAeroPart {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CAeroPart* clone() const override;
    void captureRestPose() override;
    void apply() override;
    void bindModel(CModelManager* manager) override;
    const char* listTag() const override { return "part"; }

    SVector restPosition;
    SVector restOrientation;
    std::int32_t axis = 0;
    CArticulatedPartAccess* model = nullptr;
};

class CKeyedAeroPart : public CAeroPart {
public:
    CAeroPart* clone() const override;
    void captureRestPose() override { apply(); }
    void apply() override;
    void bindModel(CModelManager* manager) override;
    const char* listTag() const override { return "keyd"; }

    CKeyframeAccess* model = nullptr;
};

class CAeroPartManager : public CStreamableObject {
public:
    // How deep `file` may nest: a file that names itself stops there.
    static constexpr int kMaxFileDepth = kMaxIncludeDepth;

    CAeroPartManager() = default;
    ~CAeroPartManager() override;
    CAeroPartManager(const CAeroPartManager&) = delete;
    CAeroPartManager& operator=(const CAeroPartManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void listFiles(StringList& list);
    virtual CAeroPartManager* clone() const;
    virtual void addPart(CAeroPart* part);
    virtual void captureRestPoses();
    virtual void applyAll();
    virtual void bindModel(CModelManager* manager);
    // Both give the number of parts.
    virtual int bindDeflection(const char* name, const double* source);
    virtual int bindPosition(const char* name, const double* source);

    const std::vector<CAeroPart*>& parts() const { return parts_; }
    const StringSB& fileName() const { return fileName_; }

private:
    std::vector<CAeroPart*> parts_;  // owned
    StringSB fileName_;
    int fileDepth_ = 0;
};
