/*
 * Reads and writes an edited model as nested tagged records. Saving goes from the file object to
 * the edit model's settings, then to the articulated model, and in binary mode on to one record
 * for each texture found. Opening takes the same path back, with each handleTag passing a nested
 * record to the object that reads it. load joins a fresh edit model and a fresh articulated model
 * before it opens the file, because a model record is read into whatever model pointer is already
 * set. One table of tags and member pointers drives copying, reading and writing of the integer
 * settings, which keeps the three in step.
 */
#include "shape/editors/editmodel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "shape/editors/articnodes.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// The fatal reports name the source the editor's own files always named.
constexpr const char* kFedSource = "drwvhcle";
constexpr const char* kFedTextureSource = "part";

// The finished message goes through "%s", so a percent sign in a file name is printed and not
// taken as a format.
void fedFatalWithName(const char* text, const char* name) {
    StringSB message(translateText(text));
    message.fillText(name ? name : "");
    GTFO_AT(kFedSource, __LINE__, "%s", message.text());
}

int fedStreamMode(int fileMode) { return fileMode == CFlightEditorFormat::kBinary ? CStream::kBinaryMode : CStream::kTextMode; }

struct SEditModelIntField {
    const char* tag;
    const char* comment;
    // A pointer to a member and not to a variable, so the one constant table serves every edit
    // model.
    int CEditModel::*field;
};

// In the order they are written; "bsnm" comes before them and ".arm" after.
constexpr SEditModelIntField kEditModelIntFields[] = {
    {"mnfl", "---- model name flag ----", &CEditModel::modelNameFlag},
    {"sofl", "---- showOriginFlag ----", &CEditModel::showOriginFlag},
    {"soin", "---- showOriginIndex ----", &CEditModel::showOriginIndex},
    {"spfl", "---- showPivotFlag ----", &CEditModel::showPivotFlag},
    {"spvi", "---- showPivotIndex ----", &CEditModel::showPivotIndex},
    {"sbxf", "---- showBoxFlag ----", &CEditModel::showBoxFlag},
    {"sbxi", "---- showBoxIndex ----", &CEditModel::showBoxIndex},
    {"ssbf", "---- showSubTreeBoxFlag ----", &CEditModel::showSubTreeBoxFlag},
    {"ssbi", "---- showSubTreeBoxIndex ----", &CEditModel::showSubTreeBoxIndex},
    {"sdrf", "---- showDamageRegionsFlag ----", &CEditModel::showDamageRegionsFlag},
    {"cram", "---- cramTextured ----", &CEditModel::cramTextured},
    {"crpi", "---- currentPartIndex ----", &CEditModel::currentPartIndex},
    {"scpf", "---- showCurrentPartFlag ----", &CEditModel::showCurrentPartFlag},
    {"lod_", "---- levelOfDetail ----", &CEditModel::levelOfDetail},
    {"wire", "---- show as wireframe ----", &CEditModel::wireframe},
};

// The stored texture back into "art": its raw bytes under its name, its palette under the
// name with ".act".
void extractFedTexture(const CPartTexture& texture) {
    if (!isPlainTextureName(texture.name)) return;  // a file from elsewhere names no other place
    // The size comes from the file, so it is held between 0 and kMaxRaw before it serves as a byte
    // count: -5 gives an empty file.
    const std::int32_t size = std::clamp<std::int32_t>(texture.rawSize, 0, CPartTexture::kMaxRaw);
    std::FILE* raw = openFileInFolder("art", texture.name, "wb");
    if (!raw) {
        GTFO_AT(kFedTextureSource, __LINE__, "%s", translateText("Could not create texture file"));
        return;
    }
    const bool rawWritten = std::fwrite(texture.raw.get(), 1, static_cast<std::size_t>(size), raw) ==
                            static_cast<std::size_t>(size);
    // Closing flushes the buffered bytes, so a full disk may show only here. The close comes
    // before either result is tested, which leaves no handle open after a short write.
    const bool rawClosed = std::fclose(raw) == 0;
    if (!rawWritten || !rawClosed) {
        GTFO_AT(kFedTextureSource, __LINE__, "%s", translateText("Could not create texture file"));
        return;
    }
    std::string actName(texture.name);
    // Cuts at the last dot: "skin.raw" gives "skin.act", "a.b.raw" gives "a.b.act", and a name
    // without a dot just gains ".act".
    const std::size_t dot = actName.rfind('.');
    actName = (dot == std::string::npos ? actName : actName.substr(0, dot)) + ".act";
    std::FILE* act = openFileInFolder("art", actName.c_str(), "wb");
    if (!act) {
        GTFO_AT(kFedTextureSource, __LINE__, "%s", translateText("Could not create act file"));
        return;
    }
    const bool actWritten = std::fwrite(texture.palette, 1, sizeof texture.palette, act) == sizeof texture.palette;
    const bool actClosed = std::fclose(act) == 0;
    if (!actWritten || !actClosed) GTFO_AT(kFedTextureSource, __LINE__, "%s", translateText("Could not create act file"));
}

}  // namespace

// Null is not plain. Two dots in a row are refused anywhere, so "a..b.raw" fails as well as "..".
bool isPlainTextureName(const char* name) {
    if (!name) return false;
    return !std::strpbrk(name, "\\/:") && !std::strstr(name, "..");
}

// ---- the edit model ----

CEditModel& CEditModel::operator=(const CEditModel& other) {
    // Needed for more than speed: setBaseName would otherwise have snprintf copy baseName onto
    // itself, which is undefined.
    if (this == &other) return *this;
    CStreamableObject::operator=(other);
    model = other.model;
    setBaseName(other.baseName);
    for (const SEditModelIntField& f : kEditModelIntFields) this->*f.field = other.*f.field;
    // These two are not stored and so have no row in the table; a further setting that is not
    // stored needs its own line here.
    showSizeFlag = other.showSizeFlag;
    partCount = other.partCount;
    return *this;
}

void CEditModel::setBaseName(const char* text) {
    std::snprintf(baseName, sizeof baseName, "%s", text ? text : "");
}

// A tag that is claimed here has its value read as well, so the stream stands at the next tag on
// return.
int CEditModel::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (tag == makeTag("bsnm")) {
        StringSB text;
        stream.readString(text);
        setBaseName(text.text());
        return kHandled;
    }
    for (const SEditModelIntField& f : kEditModelIntFields) {
        if (tag != makeTag(f.tag)) continue;
        std::int32_t value = 0;
        stream.readInt(value);
        this->*f.field = value;
        return kHandled;
    }
    if (tag == makeTag(".arm")) {
        // Without a model the record still has to be passed over, or the tags inside it would be
        // taken for this object's own.
        if (model)
            model->readFrom(stream, 1);
        else
            stream.skipObject();
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CEditModel::writeBody(CStream& stream) {
    if (!model) return;
    stream.writeTag("bsnm", "---- baseName ----");
    stream.writeString(StringSB(baseName));
    for (const SEditModelIntField& f : kEditModelIntFields) {
        stream.writeTag(f.tag, f.comment);
        stream.writeInt(this->*f.field);
    }
    stream.writeTag(".arm", "---- articulated model ----");
    model->writeTo(stream, nullptr, nullptr);
}

CEditModel* CEditModel::load(const char* name, int mode) {
    auto edit = std::make_unique<CEditModel>();
    auto model = std::make_unique<CArticModel>();
    // Must be set before open: handleTag skips a model record while this pointer is null.
    edit->model = model.get();
    CFlightEditorFormat format;
    format.editModel = edit.get();
    format.open(name, mode);
    // A file without a model record leaves the new model as a single node without a part, and
    // these steps run on that.
    model->ComputeBoundingBox();
    model->renumber();
    relightArticParts(*model);
    // Until here both objects are freed if reading throws. Afterwards the edit model holds just a
    // plain pointer, so deleting it does not delete the model.
    model.release();
    return edit.release();
}

// ---- the file ----

int CFlightEditorFormat::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("edtm"):
            if (editModel)
                editModel->readFrom(stream, 1);
            else
                stream.skipObject();
            return kHandled;
        // A model may also stand directly in the file, outside an edit model record; it is read
        // into the same model.
        case makeTag(".arm"):
            if (editModel && editModel->model)
                editModel->model->readFrom(stream, 1);
            else
                stream.skipObject();
            return kHandled;
        // The texture lives only as long as its record: it is read, written out to disk and
        // dropped before the next tag.
        case makeTag(".raw"): {
            auto texture = std::make_unique<CPartTexture>();
            texture->readFrom(stream, 1);
            extractFedTexture(*texture);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CFlightEditorFormat::writeBody(CStream& stream) {
    if (!editModel) return;
    stream.writeTag("edtm", "---- edit model ----");
    editModel->writeTo(stream, nullptr, nullptr);
    StringList names;
    if (editModel->model) editModel->model->collectTextureNames(names);
    if (mode != kBinary) return;
    // The name list counts from 1, hence the bounds.
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        auto texture = std::make_unique<CPartTexture>();
        texture->setName(names.at(i)->text());
        // A size of -1 after setName means that there is nothing to store, as for a name without a
        // file in "art"; the name then gets no record.
        if (texture->rawSize == -1) continue;
        stream.writeTag(".raw", "---- texture ----");
        texture->writeTo(stream, nullptr, nullptr);
    }
}

void CFlightEditorFormat::save(const char* name, int fileMode) {
    // Set before writing, because writeBody looks at mode to decide whether textures follow.
    mode = fileMode;
    const char* safe = name ? name : "";
    std::string disk;
    diskPathForWriting("models", safe, disk);  // makes the folder
    CReplacingFileStream stream("models", safe, fileMode == kBinary ? "wb" : "wt", "fedf", 1, fedStreamMode(fileMode));
    if (!stream.isOpen()) {
        fedFatalWithName("Could not save file .\\models\\<<1>>", safe);
        return;
    }
    writeTo(stream, nullptr, nullptr);
    if (!stream.commit()) fedFatalWithName("Could not save file .\\models\\<<1>>", safe);
}

void CFlightEditorFormat::open(const char* name, int fileMode) {
    mode = fileMode;
    const char* safe = name ? name : "";
    // Opened as binary in both modes, so line ends reach the stream untranslated; the last
    // argument tells it how to parse.
    CPodFileStream stream("models", safe, "rb", "fedf", fedStreamMode(fileMode));
    if (!stream.isOpen()) {
        fedFatalWithName("Could not open file .\\models\\<<1>>", safe);
        return;
    }
    readFrom(stream, 1);
}
