/*
 * Lets a user turn, measure, pick and annotate an articulated model through keys and mouse tools,
 * and reads or writes the model as a stream object. Keys set display switches, turn parts or pass
 * text to the command interpreter; after the object is drawn, afterDraw runs the active mouse
 * tool. The pair tool and toolStep forms a small state machine: mouseTool advances it, drawStatus
 * picks its prompts from it, and cancelTool undoes or closes what it has under way and returns to
 * picking. Parts are remembered by index and looked up again in the tree, while a running tool
 * holds direct node pointers, so a tool must be cancelled before its model is replaced. The model
 * is released here unless it was borrowed from the caller.
 */
#include "shape/editors/articmodeleditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/input/mouse.h"
#include "core/math/affine.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "shape/editors/articnodes.h"
#include "shape/editors/damageregioneditor.h"
#include "shape/editors/editorkeys.h"
#include "shape/editors/partededitor.h"
#include "shape/editors/viewray.h"
#include "engine/debugdraw.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/polyscan.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "platform/paths.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

constexpr const char* kSource = "drwvhcle";
constexpr double kQuarterTurn = 3.14159265358979323846 / 2.0;

// The part index after this one, the first after the last.
int nextPartIndex(int index, int count) { return index + 1 >= count ? 0 : index + 1; }

// Reads the key table without clearing it, so Shift stays visible to later checks while it is
// held.
bool shiftHeld() { return keyDown[kCadKeyLeftShift] || keyDown[kEditorKeyRightShift]; }

// The corners of a box taken through a transform, ordered again.
void carryBox(const SAffineTransform& t, SVector& low, SVector& high) {
    // Both images are computed before either reference is overwritten. A half turn about z takes
    // (0,0,0) and (2,1,1) to (0,0,0) and (-2,-1,1), where x and y now run the wrong way, hence the
    // reordering.
    SVector a = t.transformPoint(low), b = t.transformPoint(high);
    orderBoxCorners(a, b);
    low = a;
    high = b;
}

// The node's full transform from its own frame into the model's, and back.
void nodeToModel(const CArticModel& node, SAffineTransform& out) {
    SAffineTransform toNode;
    // getModelTransform leads from the model's frame to the node's, so the way back is its
    // inverse.
    node.getModelTransform(toNode);
    toNode.getInverse(out);
}

}  // namespace

CArticModelEditor::CArticModelEditor() { prompt = "articulated> "; }

// The caller keeps ownership: borrowed stops the destructor and handleTag from releasing this
// model. The pointer is stored twice, in model and in editModel.model, and the two must stay
// equal. A null model is accepted and leaves the part count and the view alone.
CArticModelEditor::CArticModelEditor(CArticModel* borrowedModel) : model(borrowedModel) {
    prompt = "articulated> ";
    editModel.model = borrowedModel;
    borrowed = 1;
    if (model) {
        countParts();
        requestViewFit(static_cast<std::int32_t>(std::lround(model->getRadius())));
    }
}

CArticModelEditor::~CArticModelEditor() {
    if (lightsFile) std::fclose(lightsFile);
    // The borrowed flag covers the first model alone; a second model is released whenever there is
    // one.
    if (editModel.model && !borrowedModel()) editModel.model->release();
    if (secondModel.model) secondModel.model->release();
}

CArticModel* CArticModelEditor::currentPart() const {
    return model ? model->findPartByIndex(editModel.currentPartIndex) : nullptr;
}

void CArticModelEditor::countParts() { editModel.partCount = model ? model->countNodes() : 0; }

// The reference is formed right after the check, so callers count on cadError not coming back when
// either pointer is null.
CArticModel& CArticModelEditor::needModel(const char* message) {
    if (!editModel.model || !model) cadError(message);
    return *model;
}

// The product is cut to a whole number, not rounded: radius 2.5 with factor 256 asks for 640.
void CArticModelEditor::fitToModel(double factor) {
    if (model) requestViewFit(static_cast<std::int32_t>(model->getRadius() * factor));
}

// Turning a part moves its geometry, which leaves both the lighting and the bounding box out of
// date; both are renewed here for the whole model, even if one part turned.
void CArticModelEditor::relight() {
    if (!model) return;
    relightArticParts(*model);
    model->ComputeBoundingBox();
}

// With whole set, the walk starts at the given node, so passing the root turns the entire model.
// Without it, a node that carries no part is left as it is.
void CArticModelEditor::turnNode(CArticModel& node, const SAffineTransform& rotation, bool whole) {
    if (whole)
        forEachArticNode(node, [&rotation](CArticModel& each) { each.transformNode(rotation); });
    else if (node.part())
        node.transformNode(rotation);
}

// The axis must be 0, 1 or 2, as it indexes the angles directly; the P, B and H keys pass 0, 1 and
// 2. Axis 2, for instance, gives pitch 0, bank 0 and heading of a quarter turn.
void CArticModelEditor::quarterTurn(int axis, bool whole) {
    if (!model) return;
    double angles[3] = {0.0, 0.0, 0.0};  // pitch, bank, heading
    angles[axis] = kQuarterTurn;
    SAffineTransform rotation;
    rotation.set(angles[0], angles[1], angles[2], 0.0, 0.0, 0.0, false);
    if (whole) {
        turnNode(*model, rotation, true);
    } else {
        // The single turn goes to the node whose origin is selected, not directly to the current
        // part. mouseTool keeps the two the same while origins are shown. If the index finds no
        // node, the root is turned.
        CArticModel* origin = model->findPartByIndex(editModel.showOriginIndex);
        turnNode(origin ? *origin : *model, rotation, false);
    }
    relight();
}

// ---- the editor as a stream object ----

int CArticModelEditor::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("ared")) return CModelEditor::handleTag(tagText, stream);
    // The tools point at nodes and regions of the old model, so they let go before that model can
    // be released.
    cancelTool();
    if (editModel.model && !borrowedModel()) editModel.model->release();
    // Cleared after the release test: done earlier, it would let the caller's model be released.
    // From here on the editor owns the model it reads.
    borrowed = 0;
    model = new CArticModel;
    editModel.model = model;
    model->readFrom(stream, 1);
    // The node count depends on what the stream held, so it can be taken only after the read.
    countParts();
    return kHandled;
}

void CArticModelEditor::writeBody(CStream& stream) {
    // Streams opened for another caller tag get nothing from this editor, neither tag nor model.
    if (!stream.callerIs("ared")) return;
    if (!model) {
        GTFO_AT(kSource, __LINE__, "No model to save");
        return;
    }
    stream.writeTag("ared", "----  CAD Articulated Model ----");
    model->writeTo(stream, nullptr, nullptr);
}

// ---- keys ----

void CArticModelEditor::handleInput() {
    // Esc is consumed here while a tool runs, so it ends the tool and goes no further. When merely
    // picking, the key is left for the base class.
    if (tool != kPick && keyDown[kCadKeyEsc]) {
        keyDown[kCadKeyEsc] = 0;
        cancelTool();
    }
    const bool shift = shiftHeld(), ctrl = ctrlHeld();
    if (takeKey(kCadKeyC)) {
        char line[kCadLineLength + 1] = {};
        drawOverFrame([&] { inputString(line, kCadLineLength, 21, clipBottom - 44, "artic> "); });
        enterCommand(line);
    } else if (takeKey(kCadKeyR)) {
        resetView();
        // Done after resetView, so that the fit applies to the freshly reset view.
        fitToModel(256.0);
    } else if (takeKey(kEditorKeyS)) {
        editModel.showSizeFlag = !editModel.showSizeFlag;
        // The size is measured as the switch goes on, not at every draw. A size of 6.5 is kept as
        // 1664, and drawStatus divides by 256 to show 6.50.
        if (editModel.showSizeFlag && model) {
            model->getSize(modelSize[0], modelSize[1], modelSize[2]);
            for (double& size : modelSize) size *= 256.0;  // shown in feet: kept in 1/256 ft
        }
    } else if (takeKey(kCadKeyB)) {
        // Ctrl is tested first, so Ctrl+Shift turns the whole model and Ctrl alone one part. Shift
        // alone steps the index, with three parts 0, 1, 2 and back to 0, and the plain key flips
        // the switch. P follows the same pattern.
        if (ctrl)
            quarterTurn(1, shift);
        else if (shift)
            editModel.showBoxIndex = nextPartIndex(editModel.showBoxIndex, editModel.partCount);
        else
            editModel.showBoxFlag = !editModel.showBoxFlag;
    } else if (takeKey(kEditorKeyH)) {
        // Without Ctrl the key is still taken and does nothing; the base class is not asked about
        // it.
        if (ctrl) quarterTurn(2, shift);
    } else if (takeKey(kEditorKeyU)) {
        if (shift)
            editModel.showSubTreeBoxIndex = nextPartIndex(editModel.showSubTreeBoxIndex, editModel.partCount);
        else
            editModel.showSubTreeBoxFlag = !editModel.showSubTreeBoxFlag;
    } else if (takeKey(kEditorKeyO)) {
        if (shift)
            editModel.showOriginIndex = nextPartIndex(editModel.showOriginIndex, editModel.partCount);
        else
            editModel.showOriginFlag = !editModel.showOriginFlag;
    } else if (takeKey(kCadKeyP)) {
        if (ctrl)
            quarterTurn(0, shift);
        else if (shift)
            editModel.showPivotIndex = nextPartIndex(editModel.showPivotIndex, editModel.partCount);
        else
            editModel.showPivotFlag = !editModel.showPivotFlag;
    } else if (takeKey(kEditorKeyN)) {
        editModel.modelNameFlag = !editModel.modelNameFlag;
    } else if (takeKey(kEditorKeyE)) {
        enterCommand("run editor part");
    } else if (takeKey(kEditorKeyM)) {
        enterCommand(cadShared.mouse ? "return mouse" : "use mouse");
    } else {
        // Reached only when none of the keys above was taken, so this editor's meanings win over
        // the base class's.
        CModelEditor::handleInput();
    }
}

void CArticModelEditor::cancelTool() {
    switch (tool) {
        case kRearTires:
            // The tool holds the regions only once both tires were clicked.
            if (leftRegion && leftTire) leftTire->takeDamageRegion(leftRegion);
            // The regions were added to the tires while the tool ran, so cancelling has to take
            // them out again. The final click in mouseTool clears the same pointers without this
            // step, which is what keeps the regions.
            if (rightRegion && rightTire) rightTire->takeDamageRegion(rightRegion);
            leftRegion = rightRegion = nullptr;
            leftTire = rightTire = nullptr;
            break;
        case kFrontTire:
            if (frontRegion && frontTire) frontTire->takeDamageRegion(frontRegion);
            frontRegion = nullptr;
            frontTire = nullptr;
            break;
        case kLights:
            // Esc is the normal end of the lights tool: closing the file flushes the records
            // written so far, and they are kept.
            if (lightsFile) std::fclose(lightsFile);
            lightsFile = nullptr;
            break;
        default:
            break;  // the rotation stays as shown
    }
    tool = kPick;
    toolStep = 0;
}

// ---- mouse tools ----

void CArticModelEditor::pickNode() {
    const int picked =
        model ? model->pickNode(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY)) : -1;
    // A miss stores -1, which deselects the part and hides its box.
    editModel.currentPartIndex = picked;
    editModel.showCurrentPartFlag = picked != -1 ? 1 : 0;
}

bool CArticModelEditor::pickPoint(double out[3]) {
    SVector at;
    // When there is no model or nothing lies under the mouse, out is left untouched, so callers
    // must check the result before using it.
    if (!editModel.model ||
        !editModel.model->pickPoint(static_cast<float>(cadShared.mouseX), static_cast<float>(cadShared.mouseY), at, 0))
        return false;
    out[0] = at.x;
    out[1] = at.y;
    out[2] = at.z;
    int screenX = 0, screenY = 0;
    // The cross is feedback only: a point that has no pixel still counts as picked.
    if (pixelOfPoint(at, screenX, screenY)) {
        setDrawColor(-6);
        refreshDrawColor();
        drawLine(screenX - 5, screenY - 5, screenX + 5, screenY + 5);
        drawLine(screenX - 5, screenY + 5, screenX + 5, screenY - 5);
    }
    return true;
}

void CArticModelEditor::mouseTool() {
    // While origins are shown, the origin follows the current part, -1 included, and replaces an
    // index stepped with Shift+O.
    if (editModel.showOriginFlag) editModel.showOriginIndex = editModel.currentPartIndex;
    const bool mouse = cadShared.mouse != nullptr;
    // The press is cleared as it is read, so one click drives one step. Otherwise the click on the
    // left tire could be read again as the click on the right one.
    auto leftClick = [this] {
        if (!isLeftButtonDown()) return false;
        clearLeftButton();
        return true;
    };
    auto rightClick = [this] {
        if (!isRightButtonDown()) return false;
        clearRightButton();
        return true;
    };
    // Picking a tire also makes it the current part. A miss returns false, so the step stays put
    // and the user can click again.
    auto pickTire = [this](CArticModel*& tire) {
        pickNode();
        if (editModel.currentPartIndex == -1) return false;
        tire = editModel.model ? editModel.model->findPartByIndex(editModel.currentPartIndex) : nullptr;
        return tire != nullptr;
    };
    double point[3];
    switch (tool) {
        case kPick:
            if (mouse && leftClick()) pickNode();
            if (mouse && rightClick()) pickPoint(point);
            break;
        case kRearTires:
            // Steps 0 and 1 wait for the two tires, step 2 adds the regions on the next call
            // without a click, and step 3 waits for the click that keeps them. At most one step is
            // taken per call.
            if (toolStep == 0 && leftClick() && pickTire(leftTire))
                toolStep = 1;
            else if (toolStep == 1 && leftClick() && pickTire(rightTire))
                toolStep = 2;
            else if (toolStep == 2) {
                addRearTireRegions();
                toolStep = 3;
            } else if (toolStep == 3 && leftClick()) {
                tool = kPick;
                toolStep = 0;
                leftTire = rightTire = nullptr;
                leftRegion = rightRegion = nullptr;
            }
            break;
        case kFrontTire:
            if (toolStep == 0 && leftClick() && pickTire(frontTire))
                toolStep = 1;
            else if (toolStep == 1) {
                addFrontTireRegion();
                toolStep = 2;
            } else if (toolStep == 2 && leftClick()) {
                tool = kPick;
                toolStep = 0;
                frontTire = nullptr;
                frontRegion = nullptr;
            }
            break;
        case kLights:
            if (toolStep == 0) {
                // Mode "wt" empties an existing file, so each run of the tool starts a new list.
                lightsFile = platform::openResolved("lights.txt", "wt");
                if (!lightsFile) GTFO_AT(kSource, __LINE__, "Can't open file lights.txt");
                toolStep = 1;
            } else {
                // Called on every pass, click or not, so that the cross follows the mouse as a
                // preview; writeLight then picks the point again for itself.
                pickPoint(point);
                if (mouse && leftClick()) writeLight();
            }
            break;
        case kRotation:
            rotationTool();
            break;
        default:
            break;
    }
}

namespace {

// A new region of the name and box in the node's own list.
CDamageRegion* addRegion(CArticModel& node, const char* name, const SVector& low, const SVector& high) {
    auto* region = new CDamageRegion;
    region->name = name;
    region->setBox(low, high);
    // The region joins the node's list at once and shows as part of the model; the returned
    // pointer is what lets cancelTool take it out again.
    node.addDamageRegion(region);
    return region;
}

// The node's own box carried into the model's frame.
void ownBoxInModel(const CArticModel& node, SVector& low, SVector& high) {
    node.getOwnBox(low, high);
    SAffineTransform toModel;
    nodeToModel(node, toModel);
    carryBox(toModel, low, high);
}

// The reverse of ownBoxInModel's last step: the box comes in model coordinates and leaves in the
// node's.
void intoNode(const CArticModel& node, SVector& low, SVector& high) {
    SAffineTransform toNode;
    node.getModelTransform(toNode);
    carryBox(toNode, low, high);
}

}  // namespace

void CArticModelEditor::addRearTireRegions() {
    if (!leftTire || !rightTire) return;
    SVector low, high;
    // Only the left tire's box is measured. The right region is its mirror image, so the two match
    // whatever the right tire's own box is.
    leftTire->getOwnBox(low, high);
    leftRegion = addRegion(*leftTire, "gleft", low, high);
    // Mirrored across the model's centre plane, then into the right tire's frame.
    ownBoxInModel(*leftTire, low, high);
    // Negating x swaps the two ends, so the old high gives the new low: x from 40.2 to 52.7
    // becomes -53 to -40. Rounding is done in the model's frame, before the box is moved into the
    // tire's.
    SVector mirroredLow(std::round(-high.x), std::round(low.y), std::round(low.z));
    SVector mirroredHigh(std::round(-low.x), std::round(high.y), std::round(high.z));
    intoNode(*rightTire, mirroredLow, mirroredHigh);
    rightRegion = addRegion(*rightTire, "gright", mirroredLow, mirroredHigh);
}

void CArticModelEditor::addFrontTireRegion() {
    if (!frontTire) return;
    SVector low, high;
    ownBoxInModel(*frontTire, low, high);
    // With low.x at -30 the box runs from -30 to 30 in x, while y and z keep the tire's own
    // extent.
    high.x = -low.x;  // from the tire's outer side to its mirror across the centre plane
    intoNode(*frontTire, low, high);
    frontRegion = addRegion(*frontTire, "gfront", low, high);
}

void CArticModelEditor::writeLight() {
    double point[3];
    // Both misses return before the name is asked for, so a click beside the model writes nothing.
    if (!pickPoint(point)) return;
    pickNode();
    CArticModel* node = currentPart();
    if (!node) return;
    char name[16] = {};
    drawOverFrame([&] { inputString(name, 15, 7, clipBottom - 44, "Enter light name :"); });
    SAffineTransform toNode;
    node->getModelTransform(toNode);
    // The picked point is in the model's frame, but the record names a part, so the location is
    // converted to that part's own frame.
    const SVector at = toNode.transformPoint(SVector(point[0], point[1], point[2]));
    std::fprintf(lightsFile, "<floc> - location of %s\n", name);
    std::fprintf(lightsFile, "%3.2f\n%3.2f\n%3.2f\n", at.x, at.y, at.z);
    std::fprintf(lightsFile, "<part> - part name\n%s\n", node->partName());
}

void CArticModelEditor::rotationTool() {
    if (toolStep == 0) {
        // Until a part is current, the tool stays at step 0 and tries again on each call.
        rotationNode = currentPart();
        if (!rotationNode) return;
        SVector r;
        rotationNode->getRelativeOrientation(r);
        savedRotation[0] = r.x;
        savedRotation[1] = r.y;
        savedRotation[2] = r.z;
        // Centring the mouse makes the offset start near zero, so the part does not jump when the
        // tool begins.
        if (cadShared.mouse) cadShared.mouse->setPosition(xSize / 2, cadShared.mouseY);
        toolStep = 1;
        return;
    }
    if (!rotationNode) return;
    // The offset depends on how far the mouse is from the centre as a share of the width: with
    // xSize 640 and mouseX 480 the share is 0.25, left of centre it is negative.
    rotationOffset = (cadShared.mouseX - xSize / 2.0) / xSize * 0.01090830812851588;
    double shown[3] = {0.0, 0.0, 0.0};
    shown[rotationAxis] = savedRotation[rotationAxis] + rotationOffset;
    rotationNode->setRelativeOrientation(shown[0], shown[1], shown[2]);
    if (isLeftButtonDown()) {
        clearLeftButton();
        // The preview sets all three angles, so all three saved ones are put back.
        rotationNode->setRelativeOrientation(savedRotation[0], savedRotation[1], savedRotation[2]);
        tool = kPick;
        toolStep = 0;
    } else if (isRightButtonDown()) {
        clearRightButton();
        tool = kPick;
        toolStep = 0;
    }
}

// ---- drawing ----

void CArticModelEditor::drawObject() {
    // The wireframe switch is a global shared by both models, so each model's own setting is
    // stored just before its draw.
    if (displaySecondModel && secondModel.model) {
        ::wireframe = secondModel.wireframe;
        secondModel.model->draw();
    }
    if (model) {
        ::wireframe = editModel.wireframe;
        model->draw();
        if (editModel.showOriginFlag) model->drawAxesOfNode(editModel.showOriginIndex);
        if (editModel.showBoxFlag) model->drawSelectedNodeBox(editModel.showBoxIndex);
        if (editModel.showSubTreeBoxFlag) model->drawNodeBox(editModel.showSubTreeBoxIndex);
        if (editModel.modelNameFlag) model->drawNames();
        if (showNormals) model->drawNormals();
        if (editModel.showCurrentPartFlag) model->drawSelectedNodeBox(editModel.currentPartIndex);
        if (editModel.showDamageRegionsFlag) model->drawDamageRegions(nullptr);
    }
    if (showAxes) drawDebugAxes();
}

void CArticModelEditor::drawStatus() {
    CModelEditor::drawStatus();
    char text[128];
    if (model) {
        drawCadTextCentred(editModel.baseName[0] ? editModel.baseName : "No filename", clipTop);
        static const char* const kLevels[] = {"High Detail Model", "Medium Detail Model", "Low Detail Model"};
        // A level outside 0 to 2 has no label and must not index the table.
        if (editModel.levelOfDetail >= 0 && editModel.levelOfDetail <= 2)
            drawCadTextCentred(kLevels[editModel.levelOfDetail], clipTop + 11);
        if (!editModel.cramTextured) drawCadTextCentred("Not cram textured", clipTop + 22);
        int vertices = 0, faces = 0;
        forEachArticPart(*model, [&](CArticPart& part) {
            vertices += part.vertexCount();
            faces += part.faceCount();
        });
        std::snprintf(text, sizeof text, "vertices: %d", vertices);
        drawCadTextRight(text, clipTop);
        std::snprintf(text, sizeof text, "faces: %d", faces);
        drawCadTextRight(text, clipTop + 11);
        if (CArticModel* current = currentPart()) {
            std::snprintf(text, sizeof text, "model name: %s", current->fileName());
            drawText(text, 210, clipBottom - 55);
            std::snprintf(text, sizeof text, "name: %s", current->partName());
            drawText(text, 210, clipBottom - 44);
        }
    }
    auto lines = [](const char* first, const char* second) {
        drawText(first, 7, clipBottom - 44);
        if (second) drawText(second, 7, clipBottom - 33);
    };
    switch (tool) {
        case kPick:
            if (editModel.showSizeFlag) {
                static const char* const kAxes[] = {"x:%3.2f (ft)", "y:%3.2f (ft)", "z:%3.2f (ft)"};
                // The rows sit 11 apart, at 55, 44 and 33 above the bottom of the clip area.
                for (int axis = 0; axis < 3; ++axis) {
                    std::snprintf(text, sizeof text, kAxes[axis], modelSize[axis] / 256.0);
                    drawText(text, clipRight - 70, clipBottom - 55 + 11 * axis);
                }
            }
            std::snprintf(text, sizeof text, "SC : %d PC : %d", polygonCounter, polygonCount);
            drawText(text, 7, clipBottom - 11);
            // Zeroed once shown, so the next figures count from here. This happens only while
            // picking; the other tools neither show nor reset the counters.
            polygonCounter = 0;
            polygonCount = 0;
            if (lastScale != 0.0f) {
                std::snprintf(text, sizeof text, "last scale: %3.2f", static_cast<double>(lastScale));
                drawText(text, 7, clipBottom - 22);
            }
            break;
        case kRearTires:
            // Step 2 has no prompt, because mouseTool leaves it without waiting for the user.
            if (toolStep == 0) lines("Left click the LEFT rear tire", nullptr);
            if (toolStep == 1) lines("Left click the RIGHT rear tire", nullptr);
            if (toolStep == 3) lines("Left click to keep the regions as shown", "Hit esc to cancel");
            break;
        case kFrontTire:
            if (toolStep == 0) lines("Left click the FRONT rear tire", nullptr);
            if (toolStep == 2) lines("Left click to keep the region as shown", "Hit esc to cancel");
            break;
        case kLights:
            if (toolStep == 1) lines("Left click the location for the light", "press esc to end");
            break;
        case kRotation:
            if (toolStep == 1) {
                drawText("Left click to forget change.  Right click to keep change.", 7, clipBottom - 44);
                static const char* const kAbout[] = {"rotating about x", "rotating about y", "rotating about z"};
                drawText(kAbout[rotationAxis], 7, clipBottom - 66);
                const double angle = savedRotation[rotationAxis] + rotationOffset;
                // The same angle is printed twice, scaled and as a whole number: 16384 appears as
                // 90.0 and 16384.
                std::snprintf(text, sizeof text, "%2.1f  %d", angle * 0.0054931640625, static_cast<int>(angle));
                drawText(text, 7, clipBottom - 55);
            }
            break;
        default:
            break;
    }
}

// ---- the nested editors ----

void runArticPartEditor(CArticPart& part) {
    // The zoom is a global that the nested editor works with too, so it is saved here and put back
    // when that editor returns.
    const std::int32_t zoom = viewZoom;
    runPartEditor(part);
    viewZoom = zoom;
}

void runArticDamageEditor(CArticModel& node) {
    const std::int32_t zoom = viewZoom;
    {
        // The inner block destroys the editor before the zoom is restored, so nothing its
        // destructor does can change the restored value.
        CDamageRegionEditor editor(node);
        editor.run();
    }
    viewZoom = zoom;
}
