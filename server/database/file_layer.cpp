/*
 * Builds an SQLite file layer that hands every call on to an existing registered layer, named by
 * `below`, and keeps an opaque owner pointer. The engine reaches this object only through the
 * layer's pAppData. Each forwarding entry uses belowOf to find the lower layer the same way.
 * install registers the layer. The destructor unregisters it only if install succeeded.
 */
#include "server/database/file_layer.h"

#include <utility>

#include "server/database/errors.h"

namespace kt {

namespace {

FileLayer& layerOf(sqlite3_vfs* vfs) {
    return *static_cast<FileLayer*>(vfs->pAppData);
}

}  // namespace

FileLayer::FileLayer(std::string name, void* owner, const char* below)
    : name_(std::move(name)), owner_(owner), below_(sqlite3_vfs_find(below)) {
    // sqlite3_vfs_find returns null for an unknown name; refusing here means no forwarding entry
    // ever calls through a null lower layer.
    if (below_ == nullptr) {
        throw DatabaseError(SQLITE_ERROR, "The engine has no file layer to build on.");
    }
    // Version 2 reaches xCurrentTimeInt64 but not the version 3 system-call entries, so those are
    // not offered.
    vfs_.iVersion = 2;
    // The engine allocates szOsFile bytes per file and xOpen lets the lower layer fill them, so
    // the size must be the lower layer's.
    vfs_.szOsFile = below_->szOsFile;
    vfs_.mxPathname = below_->mxPathname;
    vfs_.zName = name_.c_str();
    // The entries below are captureless lambdas turned into function pointers, so this pointer is
    // their only way back to the object.
    vfs_.pAppData = this;
    vfs_.xOpen = [](sqlite3_vfs* layer, const char* name, sqlite3_file* opened, int flags,
                    int* openedFlags) {
        return belowOf(layer)->xOpen(belowOf(layer), name, opened, flags, openedFlags);
    };
    vfs_.xDelete = [](sqlite3_vfs* layer, const char* name, int sync) {
        return belowOf(layer)->xDelete(belowOf(layer), name, sync);
    };
    vfs_.xAccess = [](sqlite3_vfs* layer, const char* name, int flags, int* result) {
        return belowOf(layer)->xAccess(belowOf(layer), name, flags, result);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* layer, const char* name, int size, char* out) {
        return belowOf(layer)->xFullPathname(belowOf(layer), name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* layer, const char* name) {
        return belowOf(layer)->xDlOpen(belowOf(layer), name);
    };
    vfs_.xDlError = [](sqlite3_vfs* layer, int size, char* out) {
        belowOf(layer)->xDlError(belowOf(layer), size, out);
    };
    vfs_.xDlSym = [](sqlite3_vfs* layer, void* library, const char* symbol) {
        return belowOf(layer)->xDlSym(belowOf(layer), library, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs* layer, void* library) {
        belowOf(layer)->xDlClose(belowOf(layer), library);
    };
    vfs_.xRandomness = [](sqlite3_vfs* layer, int size, char* out) {
        return belowOf(layer)->xRandomness(belowOf(layer), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* layer, int microseconds) {
        return belowOf(layer)->xSleep(belowOf(layer), microseconds);
    };
    vfs_.xCurrentTime = [](sqlite3_vfs* layer, double* now) {
        return belowOf(layer)->xCurrentTime(belowOf(layer), now);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* layer, int size, char* out) {
        return belowOf(layer)->xGetLastError(belowOf(layer), size, out);
    };
    // Forwarded only where the lower layer offers it.
    if (below_->iVersion >= 2 && below_->xCurrentTimeInt64 != nullptr) {
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* layer, sqlite3_int64* now) {
            return belowOf(layer)->xCurrentTimeInt64(belowOf(layer), now);
        };
    }
}

FileLayer::~FileLayer() {
    // A layer never installed, or whose registration failed, is not the engine's to unregister.
    if (installed_) {
        sqlite3_vfs_unregister(&vfs_);
    }
}

void FileLayer::install() {
    // A second argument of 0 registers without making this the default, so only connections that
    // name it use it.
    if (const int code = sqlite3_vfs_register(&vfs_, 0); code != SQLITE_OK) {
        throw DatabaseError(code, sqlite3_errstr(code));
    }
    installed_ = true;
}

void* FileLayer::ownerOf(sqlite3_vfs* vfs) {
    return layerOf(vfs).owner_;
}

sqlite3_vfs* FileLayer::belowOf(sqlite3_vfs* vfs) {
    return layerOf(vfs).below_;
}

}  // namespace kt
