// The files of articulated models: the model stream (".arm" files and the editor's stream),
// and the keyframe + ASCII mesh and S3D imports.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// pi in single precision: the angle scale of the files.
constexpr double kFilePi = static_cast<double>(3.14159265358979f);
// Inverse of the reader's scale, 32768 / kFilePi, so an angle keeps its value through a save and a
// load: a half turn is 32768 in the stream and a quarter turn 16384.
constexpr double kAngleFactor = 10430.37806021874;
// Deeper trees cannot be drawn (the matrix stack holds ten frames); the bound keeps a file's
// nesting from running the reader's stack out.
constexpr int kMaxReadDepth = 32;
// The largest node count for both the keyframe and the S3D import.
constexpr int kMaxKeyframeNodes = 64;

// Shared by all nodes being read: each child is an object of its own, so the nesting has to be
// counted outside them.
int readDepth = 0;

// A whole number read as the C library reads "%d", held to the int range.
int wholeOf(double value) {
    // NaN is the one value unequal to itself. It must go before the cast, which is undefined for
    // values an int cannot hold; the rest is cut toward zero, 2.9 to 2 and -2.9 to -2.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::int32_t roundToInt(double value) {
    // The negated test also catches NaN, for which any comparison is false. Unlike wholeOf, a
    // value out of range becomes 0 and not the nearest limit.
    if (!(std::fabs(value) < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(std::lround(value));
}

// The filled text goes to GTFO as an argument and not as the format, so a percent sign in a file
// name is printed as it stands.
void fatalWithName(const char* text, const char* name) {
    StringSB message(translateText(text));
    message.fillText(name ? name : "");
    GTFO("%s", message.text());
}

// The buffer must hold kNameSize + 1 characters. A longer name is cut to fit and is still
// terminated.
void readNodeName(CStream& stream, char* out) {
    StringSB text;
    stream.readString(text);
    std::snprintf(out, CArticModel::kNameSize + 1, "%s", text.text());
}

// For other callers writeBody writes nothing at all.
bool streamWritesModels(const CStream& stream) { return stream.callerIs("levl") || stream.callerIs("fedf"); }

}  // namespace

// ---- the model stream ----

int CArticModel::handleTag(const char* tagText, CStream& stream) {
    // makeTag works at compile time in the case labels, so tags are compared as plain values. Each
    // tag sets its own part of the node, and what is not known here goes to CModel.
    switch (makeTag(tagText)) {
        case makeTag("name"):
            readNodeName(stream, partName_);
            return kHandled;
        case makeTag("mdnm"):
            readNodeName(stream, fileName_);
            // A "fedf" stream carries the shape itself under "part", so the name is kept there
            // without loading the file it names.
            if (!stream.callerIs("fedf")) resolveFileName(stream);
            return kHandled;
        case makeTag("indx"):
            stream.readInt(index_);
            return kHandled;
        case makeTag("prnt"):
            stream.readInt(parentIndex_);
            return kHandled;
        case makeTag("tran"):
            // The tag has no value after it; its presence is the whole message, and writeBody
            // leaves it out for an opaque model.
            transparent_ = 1;
            return kHandled;
        case makeTag("cntr"): {
            // Positions are stored as whole 1/256 units: 384 in the stream becomes 1.5.
            std::int32_t v[3] = {};
            for (std::int32_t& c : v) stream.readInt(c);
            basePosition_ = SVector(v[0] / 256.0, v[1] / 256.0, v[2] / 256.0);
            return kHandled;
        }
        case makeTag("angl"): {
            // The stream holds the angles in the order x, z, y, so the second number read goes to
            // z and the third to y. writeBody uses the same order; change both together.
            std::int32_t a = 0, b = 0, c = 0;
            stream.readInt(a);
            stream.readInt(b);
            stream.readInt(c);
            baseOrientation_ = SVector(a * kFilePi / 32768.0, c * kFilePi / 32768.0, b * kFilePi / 32768.0);
            return kHandled;
        }
        case makeTag("part"): {
            // The unique_ptr frees a half-read part if reading throws; ownership passes on at
            // release().
            std::unique_ptr<CArticPart> read(new (std::nothrow) CArticPart);
            if (!read) {
                GTFO("No memory for new part");
                return kHandled;
            }
            read->readFrom(stream, 1);
            // A node shows either a loaded model or a part of its own, so the loaded one is
            // dropped before the part is set.
            setLoadedModel(nullptr);
            setPart(read.release());
            return kHandled;
        }
        case makeTag("damr"): {
            auto region = std::make_unique<CDamageRegion>();
            region->readFrom(stream, 1);
            addDamageRegion(region.release());
            return kHandled;
        }
        case makeTag("chld"): {
            // Children nest by recursion: readFrom on a child comes back to this case for the
            // grandchildren. Beyond the limit the object is skipped whole, which leaves the stream
            // at the tag after it, so the rest of the parent can still be read.
            if (readDepth >= kMaxReadDepth) {
                GTFO("Model tree deeper than %d levels", kMaxReadDepth);
                stream.skipObject();
                return kHandled;
            }
            std::unique_ptr<CArticModel> child(new (std::nothrow) CArticModel);
            if (!child) {
                GTFO("No memory for new child model");
                return kHandled;
            }
            // The destructor takes the level back on every way out of this case, an exception
            // included. A missed decrement would shrink the depth left for later loads.
            struct SDeeper {
                SDeeper() { ++readDepth; }
                ~SDeeper() { --readDepth; }
            } deeper;
            child->readFrom(stream, 1);
            // The child joins the tree after its whole subtree has been read.
            addChild(child.release());
            return kHandled;
        }
        // Accepted and ignored, so that it does not reach the base class as a tag of its own.
        case makeTag("calc"):
            return kHandled;
        default:
            return CModel::handleTag(tagText, stream);
    }
}

void CArticModel::resolveFileName(CStream&) {
    // The last dot decides, so "a.b.bin" counts as ".bin". A name with no extension refers to no
    // file and leaves the node without a shape.
    const char* dot = std::strrchr(fileName_, '.');
    if (!dot) {
        setLoadedModel(nullptr);
        setPart(nullptr);
        return;
    }
    if (strcasecmp(dot, ".bin") == 0) {
        CModel* model = createModelByExtension(fileName_);
        if (!model) {
            fatalWithName("Could not resolve model reference <<1>>", fileName_);
            return;
        }
        setLoadedModel(model);
        // The node has no part to measure here, so its box is copied from the loaded model.
        SVector low, high;
        model->getBoundingBox(low, high);
        setBox(low, high);
        return;
    }
    if (std::strcmp(dot, ".mdl") == 0) {
        // The designer's buffers hold the shape; the designer loads the file into them.
        auto* made = new CArticPart;
        made->importDesignerModel();
        setLoadedModel(nullptr);
        setPart(made);
        return;
    }
    fatalWithName("Could not resolve model reference <<1>>", fileName_);
}

// Writes the tags that handleTag reads. Values equal to zero or empty are left out, and the index
// and parent index are always written, even when zero.
void CArticModel::writeBody(CStream& stream) {
    if (!streamWritesModels(stream)) return;
    stream.writeTag("name", "---- model name ----");
    stream.writeLine(partName_);
    if (fileName_[0]) {
        stream.writeTag("mdnm", "---- model file name ----");
        stream.writeLine(fileName_);
    }
    stream.writeTag("indx", "---- index  ----");
    stream.writeInt(index_);
    stream.writeTag("prnt", "---- parent index ----");
    stream.writeInt(parentIndex_);
    if (transparent_) stream.writeTag("tran", "---- transparent model ----");
    if (basePosition_.x != 0.0 || basePosition_.y != 0.0 || basePosition_.z != 0.0) {
        stream.writeTag("cntr", "---- relative pos ----");
        // Rounded to the nearest 1/256, so finer detail is lost: 0.001 is 0.256 units and is
        // written as 0.
        stream.writeInt(roundToInt(basePosition_.x * 256.0));
        stream.writeInt(roundToInt(basePosition_.y * 256.0));
        stream.writeInt(roundToInt(basePosition_.z * 256.0));
    }
    if (baseOrientation_.x != 0.0 || baseOrientation_.y != 0.0 || baseOrientation_.z != 0.0) {
        stream.writeTag("angl", "---- relative angles ----");
        // Order x, z, y, as the "angl" case expects.
        stream.writeInt(roundToInt(baseOrientation_.x * kAngleFactor));
        stream.writeInt(roundToInt(baseOrientation_.z * kAngleFactor));
        stream.writeInt(roundToInt(baseOrientation_.y * kAngleFactor));
    }
    // Matches the reader, which leaves the file name unresolved for this same caller and takes the
    // shape from here.
    if (stream.callerIs("fedf") && part_) {
        stream.writeTag("part", "---- part data ----");
        part_->writeTo(stream, nullptr, nullptr);
    }
    for (int i = 0; i < getDamageRegionCount(); ++i) {
        stream.writeTag("damr", "---- Damage Region ----");
        getDamageRegion(i)->writeTo(stream, nullptr, nullptr);
    }
    // Each child writes its own body in turn, so the whole tree comes out nested, to be read back
    // by the "chld" case.
    for (int i = 0; i < childCount_; ++i) {
        stream.writeTag("chld", "---- child articulated model ----");
        children_[i]->writeTo(stream, nullptr, nullptr);
    }
}

// The transform is built from both vectors at once, after they are read, so "cntr" and "angl" may
// come in either order in the stream.
void CArticModel::readFinished() { nodeTransform_.setFromVectors(baseOrientation_, basePosition_, false); }

// Needs the complete tree and is run on its root. Planes come before intensities here, the same
// order finishImport keeps.
void CArticModel::finishRead() {
    boxFixed_ = 0;
    ComputeBoundingBox();
    renumber();
    walk([](CArticModel& node) {
        if (!node.part_) return;
        node.part_->computePlanes();
        node.part_->ComputeIntensities();
    });
}

// Fills this object in place. The name needs a dot somewhere; a null name gets the same report as
// one without an extension.
void CArticModel::load(const char* fileName) {
    if (!fileName || !std::strchr(fileName, '.')) {
        GTFO("Model file name needs extension");
        return;
    }
    // The caller "levl" makes the "mdnm" case load the files that the nodes name.
    CPodFileStream stream("models", fileName, "rb", "levl", CStream::kTextMode);
    if (!stream.isOpen()) {
        fatalWithName("Could not open file .\\models\\<<1>>", fileName);
        return;
    }
    readFrom(stream, 1);
    finishRead();
}

CArticModel* loadArticulatedModel(const char* fileName) {
    // Names that start with "site" in lower case give null without a file being opened. A null
    // name passes this test and is reported by load.
    if (fileName && std::strncmp(fileName, "site", 4) == 0) return nullptr;
    auto model = std::make_unique<CArticModel>();
    model->load(fileName);
    return model.release();
}

void saveArticulatedModel(CArticModel& model, const char* fileName) {
    std::string name(fileName ? fileName : "");
    // "tank" becomes "tank.arm" and "TANK.ARM" is taken as it is, but "tank.bin" is refused before
    // anything is opened.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        name += ".arm";
    } else if (strcasecmp(name.c_str() + dot, ".arm") != 0) {
        GTFO("File should have .arm extension");
        return;
    }
    std::string disk;
    diskPathForWriting("models", name.c_str(), disk);  // makes the folder
    // The caller must be one that streamWritesModels accepts, or the node bodies would be missing
    // from the file.
    CReplacingFileStream stream("models", name.c_str(), "w", "levl", 1, CStream::kTextMode);
    if (!stream.isOpen()) {
        fatalWithName("Could not save file .\\models\\<<1>>", name.c_str());
        return;
    }
    model.writeTo(stream, nullptr, nullptr);
    // The save counts as done once commit succeeds, so its failure gets the same report as a file
    // that would not open.
    if (!stream.commit()) fatalWithName("Could not save file .\\models\\<<1>>", name.c_str());
}

// ---- the imports ----

namespace {

// The whole of a text file of "models", read through the file lookup.
bool readModelsFile(const char* name, std::string& out) {
    // Appends to the string and does not clear it, so callers pass an empty one. An empty file
    // still counts as read.
    std::FILE* file = openPodFileStream("models", name, "rb");
    if (!file) return false;
    char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) out.append(block, n);
    closePodFileStream(file);
    return true;
}

// A cursor over text read as the C library's formatted input reads a file.
class CTextCursor {
public:
    // The cursor keeps a reference, so the text must outlive it and stay unchanged while it is in
    // use.
    explicit CTextCursor(const std::string& text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // The rest of the line the cursor stands on when only blanks are left on it, then one
    // whole line.
    bool skipLine() {
        // After reading 5 from "5\nFaces\n12", the cursor stands on the first newline: that line
        // is finished, "Faces" is dropped, and 12 comes next. At the start of a line with text on
        // it, just that line is dropped.
        std::size_t probe = at_;
        while (probe < text_.size() && (text_[probe] == ' ' || text_[probe] == '\t' || text_[probe] == '\r')) ++probe;
        if (probe < text_.size() && text_[probe] == '\n') at_ = probe + 1;
        return takeLine(nullptr);
    }
    // One line, its newline removed; false at the end.
    bool takeLine(std::string* line) {
        if (atEnd()) return false;
        // A last line without a newline is returned as well. A carriage return before the newline
        // stays in the line and is left to the caller.
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string::npos ? text_.size() : end;
        if (line) line->assign(text_, at_, stop - at_);
        at_ = end == std::string::npos ? text_.size() : end + 1;
        return true;
    }
    // A whitespace-separated token, at most 255 characters kept.
    bool token(std::string& out) {
        skipBlanks();
        if (atEnd()) return false;
        const std::size_t start = at_;
        while (!atEnd() && !std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
        // The cursor has already passed the whole word, so the cut-off tail of a long token is not
        // taken for the next one.
        out.assign(text_, start, std::min<std::size_t>(at_ - start, 255));
        return true;
    }
    // On failure the value keeps what the caller put in it, which is why callers set a default
    // first. Line breaks count as blanks, so a number may stand on a later line.
    bool readInt(int& value) {
        skipBlanks();
        const char* begin = text_.c_str() + at_;
        char* end = nullptr;
        const long v = std::strtol(begin, &end, 10);
        if (end == begin) return false;
        // long can be wider than int, so a huge number is held to the int limits instead of losing
        // its high bits.
        value = static_cast<int>(std::max<long>(std::min<long>(v, 2147483647L), -2147483647L - 1));
        at_ += static_cast<std::size_t>(end - begin);
        return true;
    }
    bool readDouble(double& value) {
        skipBlanks();
        const char* begin = text_.c_str() + at_;
        char* end = nullptr;
        // Unlike readInt, a failed read still overwrites the value, with 0.
        value = std::strtod(begin, &end);
        if (end == begin) return false;
        at_ += static_cast<std::size_t>(end - begin);
        return true;
    }
    // A literal character after optional blanks.
    bool expect(char c) {
        skipBlanks();
        // On a mismatch the character stays in place for the next read.
        if (atEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Doubles separated by commas.
    bool readCommaDoubles(double* values, int count) {
        // The comma is asked for between values and not after the last one. On failure the values
        // read so far are kept in the array.
        for (int i = 0; i < count; ++i)
            if ((i > 0 && !expect(',')) || !readDouble(values[i])) return false;
        return true;
    }
    std::size_t size() const { return text_.size(); }

private:
    void skipBlanks() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    const std::string& text_;
    std::size_t at_ = 0;
};

// Nodes under construction: freed unless linked and handed out.
struct SImportNodes {
    // Until link runs, the nodes are not yet joined to each other, so deleting them one by one
    // frees each once.
    std::vector<CArticModel*> nodes;
    ~SImportNodes() {
        for (CArticModel* node : nodes) delete node;
    }
    // Each parent index names another node, the chain from every node reaches a root, and a
    // parent has room for its children; else none of them is linked.
    bool linkable() const {
        const int n = static_cast<int>(nodes.size());
        // Children are counted per parent because the tree is not built yet.
        std::vector<int> children(nodes.size(), 0);
        bool root = false;
        for (int i = 0; i < n; ++i) {
            const int parent = nodes[static_cast<std::size_t>(i)]->parentIndex();
            if (parent == -1) {
                root = true;
                continue;
            }
            if (parent < 0 || parent >= n || parent == i) return false;
            if (++children[static_cast<std::size_t>(parent)] > CArticModel::kMaxChildren) return false;
            // A chain of more than n steps must pass some node twice. With parents -1, 2, 1, nodes
            // 1 and 2 point at each other, and the fourth step exceeds n = 3.
            int steps = 0;
            for (int up = parent; up != -1; up = nodes[static_cast<std::size_t>(up)]->parentIndex())
                if (++steps > n || up < 0 || up >= n) return false;
        }
        // With no nodes at all there is no root either, so an empty import ends as a bad tree.
        return root;
    }
    // Links the tree; the nodes outside the root's tree stay to be freed.
    CArticModel* link() {
        if (!linkable()) {
            GTFO("Bad model tree");
            return nullptr;
        }
        // Must follow the linkable test, which makes sure that the indices stay in range and the
        // chains end.
        CArticModel* root = CArticModel::linkTree(nodes.data(), static_cast<int>(nodes.size()));
        std::vector<CArticModel*> loose;
        for (CArticModel* node : nodes)
            if (node->parentIndex() == -1 && node != root) loose.push_back(node);
        // From here the caller owns the returned tree. Keeping its nodes in the list would free
        // them a second time when this object goes.
        nodes = loose;
        // Loose roots own their own subtrees.
        return root;
    }
};

// Import transforms become node transforms, the pivots are applied and the bounds computed.
void finishImport(CArticModel& root, bool movePartVertices) {
    struct SPlace {
        static void run(CArticModel& node, const SAffineTransform* parentImport) {
            // Import transforms are given in the space of the whole model, while a node transform
            // is relative to its parent, so the parent's is undone first. With plain shifts, a
            // parent at 10 and a child at 15 give the child 5.
            SAffineTransform t = node.importTransform();
            if (parentImport) {
                SAffineTransform inverse, combined;
                parentImport->getInverse(inverse);
                inverse.multiply(combined, node.importTransform());
                t = combined;
            }
            node.setNodeTransform(t);
            // The children get this node's import transform, not the relative one just set.
            for (int i = 0; i < node.childCount(); ++i) run(*node.child(i), &node.importTransform());
        }
        static void vertices(CArticModel& node) {
            if (node.part()) node.part()->transformVertices(node.importTransform());
            for (int i = 0; i < node.childCount(); ++i) vertices(*node.child(i));
        }
        static void planes(CArticModel& node) {
            if (node.part()) {
                node.part()->computePlanes();
                node.part()->ComputeIntensities();
            }
            for (int i = 0; i < node.childCount(); ++i) planes(*node.child(i));
        }
    };
    // Planes and intensities depend on the vertices. If those stay as read, this can be done at
    // once; if they are moved, it has to wait until after the move.
    if (!movePartVertices) SPlace::planes(root);
    SPlace::run(root, nullptr);
    root.applyPivots();
    if (movePartVertices) {
        SPlace::vertices(root);
        SPlace::planes(root);
    }
    // Comes last, when transforms, pivots and vertices have their final values.
    root.ComputeBoundingBox();
}

// The token after a label such as "X:", joined to it or standing alone.
bool labelValue(CTextCursor& in, const char* label, std::string& value, const std::string& token) {
    // "U:0.5" gives "0.5" from the token itself, while "U:" alone takes the next token from the
    // cursor. If the text ends there, the value stays empty and the label still counts as found.
    const std::size_t n = std::strlen(label);
    if (token.compare(0, n, label) != 0) return false;
    if (token.size() > n)
        value = token.substr(n);
    else
        in.token(value);
    return true;
}

// Reads tokens until one passes the test; false (after the fatal report) at the end.
template <class Test>
bool seekToken(CTextCursor& in, const char* awaited, std::string& token, Test test) {
    // Tokens that do not pass are dropped for good, so the things sought must be asked for in the
    // order of the file.
    while (in.token(token))
        if (test(token)) return true;
    GTFO("Hit end looking for modelial : %s", awaited);
    return false;
}

// Adds texture coordinates and textures to a part whose vertices and faces are already in place.
// The part's own counts drive the loops, so the mesh must list at least as many vertices and
// faces, in the same order.
bool readAscPart(CTextCursor& in, CArticPart& part) {
    std::string token;
    const std::string quoted = std::string("\"") + part.name() + "\"";
    if (!seekToken(in, quoted.c_str(), token, [&](const std::string& t) { return t == quoted; })) return false;
    for (const char* word : {"Mapped", "Vertex", "list:"})
        if (!seekToken(in, word, token, [word](const std::string& t) { return t == word; })) return false;
    std::vector<float> us(static_cast<std::size_t>(part.vertexCount())), vs(us.size());
    for (int i = 0; i < part.vertexCount(); ++i) {
        // X, Y and Z are sought to keep in step with the text, but their values are dropped:
        // positions come from the keyframe file.
        for (const char* label : {"X:", "Y:", "Z:", "U:", "V:"}) {
            std::string value;
            if (!seekToken(in, label, token, [&](const std::string& t) { return labelValue(in, label, value, t); }))
                return false;
            // Keeps coordinates below 1, so that 1.0 becomes 0.999999.
            const float f = std::clamp(static_cast<float>(std::strtod(value.c_str(), nullptr)), 0.0f, 0.999999f);
            if (label[0] == 'U') us[static_cast<std::size_t>(i)] = f;
            if (label[0] == 'V') vs[static_cast<std::size_t>(i)] = f;
        }
    }
    for (const char* word : {"Face", "list:"})
        if (!seekToken(in, word, token, [word](const std::string& t) { return t == word; })) return false;
    for (int f = 0; f < part.faceCount(); ++f) {
        // The corners are read past too; the part already has them in refs.
        for (const char* label : {"A:", "B:", "C:"}) {
            std::string value;
            if (!seekToken(in, label, token, [&](const std::string& t) { return labelValue(in, label, value, t); }))
                return false;
        }
        std::string material;
        if (!seekToken(in, "Material:", token,
                       [&](const std::string& t) { return labelValue(in, "Material:", material, t); }))
            return false;
        // Takes what stands between the quotes. Without a closing quote, find gives npos and the
        // rest of the token is taken.
        if (material.size() >= 2 && material.front() == '"') material = material.substr(1, material.find('"', 1) - 1);
        const std::string texture = material + ".RAW";
        CPartPolygon& p = part.polygon(f);
        p.setTexture(texture.c_str());
        p.setOriginalTexture(texture.c_str());
        // A material whose name starts with X, in either case, marks the face as transparent.
        p.transparent = !material.empty() && (material[0] == 'X' || material[0] == 'x') ? 1 : 0;
        for (int k = 0; k < p.vertexCount; ++k)
            if (p.refs[k] >= 0 && p.refs[k] < part.vertexCount()) {
                p.u[k] = us[static_cast<std::size_t>(p.refs[k])];
                p.v[k] = vs[static_cast<std::size_t>(p.refs[k])];
            }
    }
    // Sorted after the loop, which relies on the faces still being in file order.
    part.sortByTexture();
    return true;
}

}  // namespace

// Reads the node list, then one mesh block for each node, then the frames, and last the texture
// data from the second file. Each early return frees the nodes through the destructor of made.
CArticModel* importKeyframeModel(const char* keyframeFile, const char* ascFile) {
    std::string text;
    if (!readModelsFile(keyframeFile, text)) {
        GTFO("Unable to open keyframe.txt");
        return nullptr;
    }
    CTextCursor in(text);
    SImportNodes made;
    int count = 0;
    // A missing or negative count is taken as 0, which ends in the bad tree report from link.
    if (!in.readInt(count) || count < 0) count = 0;
    // 64 nodes pass; 65 are refused.
    if (count >= kMaxKeyframeNodes + 1) {
        GTFO("Too many models!");
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        std::string geometry;
        int parent = -1;
        in.token(geometry);
        in.readInt(parent);
        auto* node = new CArticModel;
        // Listed at once, so that a later return frees it.
        made.nodes.push_back(node);
        node->setFileName(geometry.c_str());
        node->setPartName(geometry.c_str());
        node->setParentIndex(parent);
        node->setIndex(i);
    }
    for (CArticModel* node : made.nodes) {
        // Drops the heading line before the node's block.
        in.skipLine();
        double px = 0, py = 0, pz = 0;
        in.readDouble(px);
        in.readDouble(py);
        in.readDouble(pz);
        // Whole 1/256 units, the second and third axes swapped.
        node->pivot() = SVector(std::round(px * 256.0), std::round(pz * 256.0), std::round(py * 256.0));
        auto* part = new CArticPart;
        // The part is handed to its node before the block is read, so a failure further down needs
        // no separate clean-up.
        node->setPart(part);
        part->setName(node->fileName());
        int vertices = 0;
        in.readInt(vertices);
        if (vertices > CArticPart::kMaxVertices) {
            GTFO("Too many verticies!");
            return nullptr;
        }
        for (int v = 0; v < vertices; ++v) {
            double c[5] = {};
            for (double& value : c) in.readDouble(value);
            // The second and third coordinates are swapped, as for the pivot. Five numbers are
            // read a vertex, and the last two are not used.
            part->addVertex(static_cast<float>(c[0]), static_cast<float>(c[2]), static_cast<float>(c[1]));
        }
        int faces = 0;
        in.readInt(faces);
        if (faces > CArticPart::kMaxPolygons || faces < 0) {
            GTFO("Too many polygons!");
            return nullptr;
        }
        for (int f = 0; f < faces; ++f) {
            int r[4] = {};
            for (int& value : r) in.readInt(value);
            CPartPolygon p;
            p.vertexCount = 3;
            // Swapping two axes mirrors the shape and turns the winding of its faces round; taking
            // the corners backwards restores it. The fourth number is read but not used.
            p.refs[0] = r[2];
            p.refs[1] = r[1];
            p.refs[2] = r[0];
            p.shading = 2;
            part->addPolygon(p);
        }
    }
    int frames = 0;
    in.readInt(frames);
    // Runs frames + 1 times, so a count of 0 still reads one set of transforms. The wide counter
    // cannot overflow when the count is the largest int.
    for (long long frame = 0; frame <= frames && !in.atEnd(); ++frame)
        for (CArticModel* node : made.nodes) {
            in.skipLine();
            double m[12] = {};
            for (double& value : m) in.readDouble(value);
            // Later frames are read past; the first one places the nodes.
            if (frame != 0) continue;
            // The twelve numbers are three rows of four: the first three of a row are the rotation
            // part and the fourth is the shift, which is taken with its sign turned.
            const double r[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            const double t[3] = {-m[3], -m[7], -m[11]};
            node->importTransform().setElements(r, t);
        }
    for (CArticModel* node : made.nodes) {
        CArticPart* part = node->part();
        // Nodes without a mesh just hold a place in the tree and need no entry in the mesh file.
        if (!part || part->vertexCount() == 0 || part->faceCount() == 0) continue;
        std::string mesh;
        if (!readModelsFile(ascFile, mesh)) {
            GTFO("Unable to open asc file");
            return nullptr;
        }
        // The search starts from the top of the text for each node, so the mesh file may list its
        // objects in another order.
        CTextCursor asc(mesh);
        if (!readAscPart(asc, *part)) return nullptr;
    }
    CArticModel* root = made.link();
    if (!root) return nullptr;
    finishImport(*root, false);
    return root;
}

// The sections come in a fixed order: version, counts, parts, textures, triangles, vertices, two
// lists that are passed over, and then named sections. A skipLine before a section drops its
// heading.
CArticModel* importS3DModel(const char* fileName) {
    std::string text;
    if (!readModelsFile(fileName, text)) {
        fatalWithName("Unable to open <<1>>", fileName);
        return nullptr;
    }
    CTextCursor in(text);
    in.skipLine();
    int version = 0;
    if (!in.readInt(version)) {
        GTFO("Input file is corrupt.");
        return nullptr;
    }
    if (version != 103) {
        StringSB message(translateText("Invalid .S3D version: <<1>>, we can only handle file version of <<2>>"));
        message.fillInt(version).fillInt(103);
        GTFO("%s", message.text());
        return nullptr;
    }
    in.skipLine();
    // Of the seven counts, the ones at 1, 2 and 4 are not used.
    double counts[7] = {};
    if (!in.readCommaDoubles(counts, 7)) {
        GTFO("Attempt to read counts failed.  File is corrupt");
        return nullptr;
    }
    const long long textures = wholeOf(counts[0]);
    const long long parts = wholeOf(counts[3]);
    const long long skipFirst = wholeOf(counts[5]);
    // Each entry of this list takes five lines. The product is made in long long because five
    // times a large int would overflow.
    const long long skipSecond = wholeOf(counts[6]) * 5LL;
    // As many nodes as a keyframe import holds: each part's mesh takes 1.5 MB.
    if (parts > kMaxKeyframeNodes) {
        GTFO("Too many models!");
        return nullptr;
    }
    struct SPartSpan {
        int firstVertex, vertices, firstFace, faces;
    };
    std::vector<SPartSpan> spans;
    SImportNodes made;
    in.skipLine();
    for (long long i = 0; i < parts; ++i) {
        SPartSpan span{};
        double v[4] = {};
        std::string name;
        // The reads run left to right and stop at the first failure. For 0,8,0,12,"body" the
        // cursor then stands behind the opening quote, and the name runs to the closing one.
        bool ok = in.readCommaDoubles(v, 4) && in.expect(',') && in.expect('"');
        if (ok) {
            std::string rest;
            // Takes the line to its end, so whatever follows the name is dropped and the cursor
            // stands on the next line.
            in.takeLine(&rest);
            const std::size_t quote = rest.find('"');
            ok = quote != std::string::npos;
            name = rest.substr(0, quote);
        }
        if (!ok) {
            GTFO("Corrupt firstVertex line");
            return nullptr;
        }
        span = {wholeOf(v[0]), wholeOf(v[1]), wholeOf(v[2]), wholeOf(v[3])};
        spans.push_back(span);
        auto* node = new CArticModel;
        made.nodes.push_back(node);
        node->setPartName(name.c_str());
        node->setIndex(static_cast<int>(i));
        auto* part = new CArticPart;
        part->setName(name.c_str());
        node->setPart(part);
    }
    in.skipLine();
    // Names left from an earlier import would otherwise stand before those of this file.
    clearImportTextures();
    for (long long i = 0; i < textures; ++i) {
        std::string line;
        if (!in.takeLine(&line)) {
            GTFO("Corrupt texture list");
            return nullptr;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        const std::size_t dot = line.rfind('.');
        // "STEEL.TIF" becomes "STEEL.raw"; a name without a dot just gets the ending.
        if (dot != std::string::npos) line.resize(dot);
        addImportTexture((line + ".raw").c_str());
    }
    in.skipLine();
    for (std::size_t p = 0; p < spans.size(); ++p) {
        CArticPart* part = made.nodes[p]->part();
        // The triangles come before the vertices in the file, so the parts are still without
        // vertices here and corner numbers cannot be checked against them.
        for (int f = 0; f < spans[p].faces; ++f) {
            double t[10] = {};
            if (!in.readCommaDoubles(t, 10)) {
                GTFO("Corrupt triangle");
                return nullptr;
            }
            const int first = spans[p].firstVertex;
            // Corner numbers count through the whole file, while a part counts its own from 0:
            // with first = 8, number 10 becomes 2. The difference is taken in double, where two
            // extreme ints cannot overflow, and then held to the int range.
            auto vertex = [first](double number) { return wholeOf(static_cast<double>(wholeOf(number)) - first); };
            part->addTriangle(wholeOf(t[0]), vertex(t[1]), static_cast<float>(t[2]), static_cast<float>(t[3]),
                              vertex(t[4]), static_cast<float>(t[5]), static_cast<float>(t[6]), vertex(t[7]),
                              static_cast<float>(t[8]), static_cast<float>(t[9]));
            // A count that did not grow by one means the part did not take the triangle, and the
            // import stops.
            if (part->faceCount() != f + 1) return nullptr;
        }
    }
    in.skipLine();
    for (std::size_t p = 0; p < spans.size(); ++p) {
        CArticPart* part = made.nodes[p]->part();
        for (int v = 0; v < spans[p].vertices; ++v) {
            double c[3] = {};
            if (!in.readCommaDoubles(c, 3)) {
                GTFO("Corrupt vertex");
                return nullptr;
            }
            // The axes are taken in file order here, without the swap of the keyframe import.
            part->addVertex(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
            if (part->vertexCount() != v + 1) return nullptr;
        }
    }
    in.skipLine();
    // The count comes from the file, so the loop also ends when the text does.
    for (long long i = 0; i < skipFirst && in.takeLine(nullptr); ++i) {
    }
    in.skipLine();
    for (long long i = 0; i < skipSecond && in.takeLine(nullptr); ++i) {
    }
    std::string section;
    // The named sections may come in any order, each with its name and a line count first.
    while (in.token(section)) {
        int lines = 0;
        in.readInt(lines);
        if (strcasecmp(section.c_str(), "partTree") == 0) {
            for (CArticModel* node : made.nodes) {
                // A parent that cannot be read leaves -1, which makes the node a root.
                int parent = -1;
                in.readInt(parent);
                node->setParentIndex(parent);
            }
        } else if (strcasecmp(section.c_str(), "posOrientList") == 0) {
            // One line a part, whatever the section's count says.
            for (CArticModel* node : made.nodes) {
                double v[6] = {};
                in.readCommaDoubles(v, 6);
                // The last three numbers are the angles, with the second and third swapped, and
                // the first three the position. Numbers missing from the line count as 0.
                node->importTransform().setFromVectors(SVector(v[3], v[5], v[4]), SVector(v[0], v[1], v[2]), false);
            }
        } else if (lines > 0) {
            // skipLine finishes the line with the count and also drops the first line of the
            // section, so the loop starts at 1: for a count of 3 it drops two more.
            in.skipLine();
            for (int i = 1; i < lines && in.takeLine(nullptr); ++i) {
            }
        }
    }
    CArticModel* root = made.link();
    if (!root) return nullptr;
    // Unlike the keyframe import, the vertices are moved by the import transforms, so the planes
    // are computed after that.
    finishImport(*root, true);
    return root;
}
