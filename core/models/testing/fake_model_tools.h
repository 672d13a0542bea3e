// Content tools for the model tests: scripted answers, a crammer that lays every texture on
// its own page and halves coordinates, and a designer's model held in plain tables. Made
// current for its lifetime.
#pragma once
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/models/modeltools.h"
#include "core/models/modelworld.h"
#include "support/testing/scoped_seam.h"

// Stands in for the content tools: it installs itself as the model world and hands the code under
// test this same object through tools(). A test fills the answer queues and the designer's tables,
// runs the code, then reads what was recorded in shown, prompts, proposed and crams. Prompts take
// their answers from the front of a queue and cancel once it is empty. Cramming works from
// cramList, where an entry's index doubles as its page number. The designer calls read and write
// the same tables a test can set directly.
struct FakeModelTools : IModelTools, private CModelWorld {
    struct Shown {
        std::string title;
        std::vector<std::string> rows;
        int startRow;
        std::string ok, cancel;
    };
    std::deque<int> picks;            // answers in turn; cancelled when empty
    std::deque<double> numbers;       // entries in turn; NaN or none cancels
    std::deque<std::string> strings;  // entries in turn; none cancels
    std::vector<Shown> shown;
    std::vector<std::string> prompts;  // number and text prompts
    std::vector<double> proposed;      // the values number prompts proposed

    std::vector<SModelCramEntry> cramList;
    int cramLimit = 0;
    std::string sourceExtension;
    bool refuseCram = false;
    std::vector<SModelCramParams> crams;

    std::vector<SDesignerPolygonView> polygons;
    std::vector<std::vector<float>> designerVertices;  // x, y, z, nx, ny, nz
    int vertexCount = 0;
    int partNumber = 0;

    IModelTools* tools() override { return this; }
    // The base is private, so the conversion of this to CModelWorld has to be made here, inside
    // the class.
    const ScopedSeam<CModelWorld> seam{setModelWorld, this};

    int pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* ok,
             const char* cancel) override {
        // The call is recorded before the queue is looked at, so a cancelled pick shows up too. A
        // null button label is kept as an empty string, since std::string can't be built from a
        // null pointer.
        shown.push_back({title, rows, startRow, ok ? ok : "", cancel ? cancel : ""});
        if (picks.empty()) return -1;
        const int answer = picks.front();
        picks.pop_front();
        return answer;
    }
    bool inputNumber(const char* prompt, double& value, double minimum, double maximum) override {
        prompts.emplace_back(prompt);
        proposed.push_back(value);
        // Only NaN differs from itself, so the second test spots a scripted cancel. With numbers
        // at {NaN, 5} the first prompt drops the NaN and returns false, and the second can yield
        // 5.
        if (numbers.empty() || numbers.front() != numbers.front()) {
            if (!numbers.empty()) numbers.pop_front();
            return false;
        }
        value = numbers.front();
        numbers.pop_front();
        // An entry out of range is still consumed and written to value: 12 against a maximum of 10
        // leaves 12 there and returns false.
        return value >= minimum && value <= maximum;
    }
    bool inputString(const char* prompt, char* buffer, int size) override {
        prompts.emplace_back(prompt);
        if (strings.empty()) return false;
        // A long entry is cut to size - 1 characters and a closing zero, and still counts as
        // accepted.
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", strings.front().c_str());
        strings.pop_front();
        return true;
    }

    void resetCramList() override { cramList.clear(); }
    void setCramLimit(int limit) override { cramLimit = limit; }
    void setCramSourceExtension(const char* extension) override { sourceExtension = extension; }
    void addCramEntry(const SModelCramEntry& entry) override { cramList.push_back(entry); }
    int findCramEntry(const SModelCramEntry& entry) override {
        // Entries match on texture and height map alone, and the first match wins.
        for (std::size_t i = 0; i < cramList.size(); ++i)
            if (cramList[i].texture == entry.texture && cramList[i].heightMap == entry.heightMap)
                return static_cast<int>(i);
        return -1;
    }
    int cramEntryPage(int index) override { return index; }
    std::string cramPageName(int page, int which) override {
        // Uses the latest parameters crammed, so a cramTextures call must come first. With the
        // base name "wing", page 2 is "wing_2.tif", or "wing_h2.tif" when which is nonzero.
        return crams.back().baseName + (which ? "_h" : "_") + std::to_string(page) + ".tif";
    }
    int getCramPageCount() override { return static_cast<int>(cramList.size()); }
    void fixupCramUV(int page, float& u, float& v) override {
        // For u from 0 to 1 the page can be read back from the whole part: (0.5, 0.5) on page 3
        // becomes (3.25, 0.25).
        u = u / 2 + static_cast<float>(page);
        v = v / 2;
    }
    bool cramTextures(const SModelCramParams& params, char* errorText) override {
        // Recorded even when the cram is then refused, so a test can check what was asked for.
        crams.push_back(params);
        if (refuseCram) std::snprintf(errorText, 256, "Pages too small");
        return !refuseCram;
    }

    int designerPolygonCount() override { return static_cast<int>(polygons.size()); }
    bool designerPolygon(int index, SDesignerPolygonView& out) override {
        if (index < 0 || index >= designerPolygonCount()) return false;
        out = polygons[static_cast<std::size_t>(index)];
        return true;
    }
    int designerVertexCount() override { return vertexCount; }
    bool designerVertex(int index, float position[3], float normal[3]) override {
        // The bound is the count last set, not the table's length, so rows left over from an
        // emptied model stay out of reach.
        if (index < 0 || index >= vertexCount) return false;
        const auto& v = designerVertices[static_cast<std::size_t>(index)];
        for (int k = 0; k < 3; ++k) {
            position[k] = v[static_cast<std::size_t>(k)];
            normal[k] = v[static_cast<std::size_t>(k) + 3];
        }
        return true;
    }
    bool setDesignerVertex(int index, const float position[3], const float normal[3]) override {
        // Grows the table to reach index but leaves vertexCount alone; the caller sets that
        // itself, as holdOneTriangle does.
        if (static_cast<int>(designerVertices.size()) <= index)
            designerVertices.resize(static_cast<std::size_t>(index) + 1);
        designerVertices[static_cast<std::size_t>(index)] = {position[0], position[1], position[2],
                                                             normal[0],   normal[1],   normal[2]};
        return true;
    }
    void setDesignerVertexCount(int count) override { vertexCount = count; }
    int designerPartNumber() override { return partNumber; }
    void setDesignerPartNumber(int part) override { partNumber = part; }
    void addDesignerPolygon(const SDesignerPolygonView& polygon) override { polygons.push_back(polygon); }
    bool designerIsGouraud() override { return gouraud; }
    void setDesignerGouraud(bool on) override { gouraud = on; }
    int designerPartCount() override { return static_cast<int>(partNames.size()); }
    std::string designerPartName(int part) override {
        return part >= 0 && part < designerPartCount() ? partNames[static_cast<std::size_t>(part)] : std::string();
    }
    void setDesignerPartName(int part, const char* name) override {
        if (part < 0) return;
        // Parts skipped over get empty names: naming part 2 first makes three parts.
        if (designerPartCount() <= part) partNames.resize(static_cast<std::size_t>(part) + 1);
        partNames[static_cast<std::size_t>(part)] = name;
    }
    void emptyDesignerModel() override {
        // The vertex rows, part names and gouraud flag keep their values; a vertex count of zero
        // is enough to hide the rows.
        partNumber = 0;
        polygons.clear();
        vertexCount = 0;
    }

    // The designer's model becomes one triangle, (0, 0, 0), (1, 0, 0), (2, 1, 0), facing +z.
    void holdOneTriangle(const char* texture) {
        emptyDesignerModel();
        const float normal[3] = {0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            // The edges from the first corner, (1, 0, 0) and (2, 1, 0), have the cross product (0,
            // 0, 1), which agrees with the normal.
            const float at[3] = {static_cast<float>(i), static_cast<float>(i == 2), 0};
            setDesignerVertex(i, at, normal);
        }
        setDesignerVertexCount(3);
        SDesignerPolygonView p;
        p.texture = texture;
        p.corners = {0, 1, 2};
        p.u = p.v = {0, 0, 0};
        addDesignerPolygon(p);
    }

    bool gouraud = false;
    std::vector<std::string> partNames;
};
