/*
 * Three window classes each record the instance just built in a global pointer that other code can
 * use. A destructor clears its global only when it still points at the dying window, so closing an
 * older instance leaves a newer one registered.
 */
#include "editor/infowindows.h"

CSELocationWindow* gSELocationWindow = nullptr;
CSETileInfoWindow* gSETileInfoWindow = nullptr;
CSESubtileInfoWindow* gSESubtileInfoWindow = nullptr;

CSELocationWindow::CSELocationWindow() : CZylWindow("editloc.win") { gSELocationWindow = this; }

CSELocationWindow::~CSELocationWindow() {
    if (gSELocationWindow == this) gSELocationWindow = nullptr;
}

CSETileInfoWindow::CSETileInfoWindow() : CZylWindow("edittile.win") { gSETileInfoWindow = this; }

CSETileInfoWindow::~CSETileInfoWindow() {
    if (gSETileInfoWindow == this) gSETileInfoWindow = nullptr;
}

CSESubtileInfoWindow::CSESubtileInfoWindow() : CZylWindow("editsubt.win") { gSESubtileInfoWindow = this; }

CSESubtileInfoWindow::~CSESubtileInfoWindow() {
    if (gSESubtileInfoWindow == this) gSESubtileInfoWindow = nullptr;
}
