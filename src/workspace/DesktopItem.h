// The portable part of one desktop icon: its name, full path and type, its record number and the
// three values its position record keeps (pose, label flag, size). The icon in the room derives
// from it and keeps the pose in its rigid body; tests use it as it is. The virtual members are
// what a plain item really does, not connections left open: it keeps its pose and size itself
// and has no picture, so its image members do nothing; the room's icon overrides every one.
#pragma once

#include "base/String.h"
#include "base/matrix4d.h"
#include "workspace/IconRecord.h"
#include "workspace/Workspace.h"

#include <cstdint>

class Workspace::DesktopItem {
public:
    enum Type { folder = 0, file = 1, myComputer = 2, internetExplorer = 3, network = 4,
                myDocuments = 5 };

    DesktopItem(const String& name, const String& path, int type)
        : name(name), path(path), type(type) {}
    // Everything registered with IconReferences lets go of the item first.
    virtual ~DesktopItem();
    DesktopItem(const DesktopItem&) = delete;
    DesktopItem& operator=(const DesktopItem&) = delete;

    const String& getName() const { return name; }
    const String& getPath() const { return path; }
    int getType() const { return type; }
    bool isSpecial() const { return type >= myComputer && type <= myDocuments; }

    int getRecordIndex() const { return recordIndex; }
    void setRecordIndex(int n) { recordIndex = n; }
    int32_t getShowFilename() const { return showFilename; }
    void setShowFilename(int32_t flag) { showFilename = flag ? 1 : 0; }
    float getSize() const { return size; }

    // The pose of the icon's body.
    virtual matrix4d getPose() const { return pose; }
    virtual void setPose(const matrix4d& m) { pose = m; }
    // Size changes reach the body (mass, collision box, scale) here.
    virtual void setSize(float s) { size = s; }

    // A new full path (a rename reported by the shell); the name follows it.
    virtual void setPath(const String& newPath);
    // The item's shell image may have changed; the icon in the room rebuilds its texture.
    virtual void reloadImage() {}
    // The icon material changed; the icon in the room rebuilds its texture.
    virtual void updateTexture() {}
    // Whether the item still shows its material alone, its shell image to be laid on by
    // loadImage (icons made at start-up wait until the first frame is drawn).
    virtual bool isImagePending() const { return false; }
    virtual void loadImage() {}

    // A stored record: the pose, the label flag and the size.
    void applyRecord(const IconRecord& record) {
        setPose(record.pose);
        setShowFilename(record.showFilename);
        setSize(record.size);
    }
    // This icon's record as it would be stored now.
    IconRecord makeRecord() const {
        IconRecord record;
        record.path = path;
        record.pose = getPose();
        record.showFilename = showFilename;
        record.size = size;
        return record;
    }

protected:
    void setPathAndName(const String& newPath, const String& newName) {
        path = newPath;
        name = newName;
    }

private:
    String name;
    String path;
    int type;
    int recordIndex = -1;
    int32_t showFilename = 1;
    float size = IconRecord::kDefaultSize;
    matrix4d pose;
};
