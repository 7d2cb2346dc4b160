// The desktop icons on the real shell and a real device under Wine, over two scratch desktop
// folders in the prefix's temporary folder (never the prefix's own desktop): one icon per entry
// and the special items, the folder watch adding and removing an icon, files moved in from
// another folder, the process's GDI and USER objects over 100 material reloads, and a picture
// of the icons (plain, selected, cut, a shortcut) saved into the build folder.
#include "workspace/CountingRoomListener.h"
#include "ResourceIds.h"
#include "base/Resource.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "physics/EntityPhysics.h"
#include "render/Entity.h"
#include "render/Light.h"
#include "settings/Settings.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetEngineSteps.h"
#include "widgets/Widget.h"
#include "workspace/Icon.h"
#include "workspace/IconImages.h"
#include "workspace/IconSet.h"
#include "workspace/Shell.h"
#include "support/win32/PixelTest.h"
#include "workspace/TestIconOwner.h"
#include "workspace/Surface.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

using Icon = Workspace::Icon;
using IconSet = Workspace::IconSet;

namespace {

// The camera tests turn projected positions into pixels with this size, so the back buffer must
// match it: the picture test asserts marked.width == kWidth. 800 x 450 is 16:9, the aspect the
// room is built with.
constexpr int kWidth = 800, kHeight = 450;
// SetUp() writes file0.txt to file4.txt. Tests look up file0, file2 and file3 by name and use the
// results, so keep this at 4 or more.
constexpr int kFiles = 5;

// GetTempPathA ends its result with a backslash, which is cut off here so that callers can append
// "\\name". If the call fails the zeroed buffer gives an empty string, and the drive check in
// SetUp() stops the test.
std::string tempFolder() {
    char buffer[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, buffer);
    std::string path = buffer;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// CREATE_ALWAYS empties a file that already exists. The ASSERT leaves only this helper, so after a
// failed open the test is marked failed but its caller carries on.
void writeFile(const std::string& path, const char* text = "veldana") {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, text, DWORD(strlen(text)), &written, nullptr);
    CloseHandle(file);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Needs COM, which SetUpTestSuite() initialises. The link is built through IShellLinkA but saved
// through IPersistFile, which takes a wide path; the two interfaces hold a reference each and are
// released separately.
void makeShortcut(const std::string& link, const std::string& target) {
    IShellLinkA* shellLink = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&shellLink))));
    shellLink->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        EXPECT_TRUE(SUCCEEDED(file->Save(wide, TRUE)));
        file->Release();
    }
    shellLink->Release();
}

// The platform's shell with both desktop folders moved to scratch folders.
class ScratchShell : public Workspace::Shell {
public:
    // Creating the object puts it in use and destroying it takes it out again, so it has to exist
    // before an icon set is built and outlive that set. SetUp() and TearDown() keep this order.
    ScratchShell(const std::string& user, const std::string& common) : user(user), common(common) { use(this); }
    ~ScratchShell() override { use(nullptr); }

    String getSpecialFolderPath(int csidl) override {
        if (csidl == kDesktopDirectory || csidl == kDesktop) return user.c_str();
        if (csidl == kCommonDesktopDirectory) return common.c_str();
        return real().getSpecialFolderPath(csidl);
    }
    bool listFolder(const String& f, std::vector<Entry>& e) override { return real().listFolder(f, e); }
    bool isExtensionShown() override { return real().isExtensionShown(); }
    String getSpecialDisplayName(int item) override { return real().getSpecialDisplayName(item); }
    OperationResult performFileOperation(Operation o, const std::vector<String>& from, const String& to,
                                         uint32_t flags) override {
        return real().fileOperation(o, from, to, flags | kNoConfirmation | kNoConfirmMkdir);
    }
    bool execute(const String&, const String&, const String&, int) override { return false; }
    int64_t getRecycleBinCount() override { return real().getRecycleBinCount(); }
    bool emptyRecycleBin() override { return false; }
    Workspace::ShellMenu* createItemMenu(const std::vector<String>& p) override { return real().createItemMenu(p); }
    Workspace::ShellMenu* createFolderMenu(const String& f) override { return real().createFolderMenu(f); }
    bool putFiles(const std::vector<String>&, int) override { return false; }
    int getDropEffect() override { return -1; }
    ClipboardRead getClipboardFiles(std::vector<String>&) override { return clipboardNoFiles; }
    uint32_t getClipboardSequence() override { return 0; }
    bool registerNotifications(const String& u, const String& c) override { return real().registerNotifications(u, c); }
    bool watchFolders(const String& u, const String& c) override { return real().watchFolders(u, c); }
    bool takeNotifications(std::vector<Notification>& n) override { return real().takeNotifications(n); }

private:
    // Goes to platform() directly and not to the shell put in use by the constructor, which would
    // be this object: a forwarded call would then come back here without end.
    static Workspace::Shell& real() { return Workspace::Shell::platform(); }
    std::string user, common;
};

// The platform's images, counting the icon handles still out.
class CountingImages : public Workspace::IconImages {
public:
    CountingImages() { use(this); }
    ~CountingImages() override { use(nullptr); }
    int out = 0;
    int questions = 0;  // the shell's per-item calls
    bool openImageList() override { return real().openImageList(); }
    bool hasImageList() override { return real().hasImageList(); }
    void closeImageList() override { real().closeImageList(); }
    Image getFileIndex(const String& path) override {
        ++questions;
        return real().getFileIndex(path);
    }
    Image getFileImage(const String& path) override {
        ++questions;
        Image image = real().getFileImage(path);
        if (image.icon) ++out;
        return image;
    }
    Image getSpecialImage(int type, bool wantIcon) override {
        ++questions;
        Image image = real().getSpecialImage(type, wantIcon);
        if (image.icon) ++out;
        return image;
    }
    HICON__* getListIcon(int32_t index) override {
        HICON__* icon = real().getListIcon(index);
        if (icon) ++out;
        return icon;
    }
    HICON__* getLinkOverlay() override {
        HICON__* icon = real().getLinkOverlay();
        if (icon) ++out;
        return icon;
    }
    void destroyIcon(HICON__* icon) override {
        if (icon) --out;
        real().destroyIcon(icon);
    }

private:
    static IconImages& real() { return IconImages::platform(); }
};

// The icons' reflections show the test's room while it stands; their mouse events go nowhere.
struct TestRoom : Icon::Environment, Icon::Listener {
    Workspace::Surface* room = nullptr;
    void renderIconEnvironment() override {
        if (room) room->render(0);
    }
    void onIconMouseEvent(Icon&, int32_t, const vec3d&) override {}
};
TestRoom& testRoom() {
    static TestRoom scene;
    return scene;
}

// The back buffer's texel at (x, y) as 0xRRGGBB.
struct Frame {
    int width = 0, height = 0;
    std::vector<DWORD> texels;
    // Rows are stored one after another: in an 800 wide frame (3, 2) is texel 2 * 800 + 3 = 1603.
    // The mask drops the alpha byte. Coordinates are not checked, so they must lie inside a frame
    // that was filled.
    DWORD at(int x, int y) const { return texels[size_t(y) * width + x] & 0xFFFFFF; }
};

// Returns a frame of width 0 with no texels when a device call fails, so callers must check the
// size before using at(). The PNG is written straight from the back buffer, before the copy is
// made.
Frame readBack(IDirect3DDevice9* device, const std::string& savePath) {
    Frame frame;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return frame;
    if (!savePath.empty()) D3DXSaveSurfaceToFileA(savePath.c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    // The texels are read from a copy in system memory, since the back buffer may not be lockable.
    // GetRenderTargetData requires the copy to have the same size and format as its source.
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            frame.width = int(desc.Width);
            frame.height = int(desc.Height);
            frame.texels.resize(size_t(frame.width) * frame.height);
            // Copied row by row because the locked surface's pitch can be larger than width * 4,
            // while the frame's rows are packed. The 4 relies on a back buffer of 32 bits per
            // texel.
            for (int y = 0; y < frame.height; ++y)
                memcpy(&frame.texels[size_t(y) * frame.width],
                       static_cast<const BYTE*>(locked.pBits) + locked.Pitch * y, size_t(frame.width) * 4);
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    back->Release();
    return frame;
}

// Sum of the absolute differences of red, green and blue, from 0 to 765. For 0x102030 and 0x112233
// it is 1 + 2 + 3 = 6.
int channelDistance(DWORD a, DWORD b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += abs(int((a >> s) & 255) - int((b >> s) & 255));
    return d;
}

// The top level of a 64 x 64 texture as 0xAARRGGBB texels; empty when it cannot be read.
std::vector<DWORD> texels(const StructTexture& texture) {
    std::vector<DWORD> out;
    IDirect3DTexture9* d3d = texture.getStored() ? texture.getStored()->texture : nullptr;
    D3DLOCKED_RECT locked;
    if (!d3d || FAILED(d3d->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
    out.resize(64 * 64);
    for (int y = 0; y < 64; ++y)
        memcpy(&out[size_t(y) * 64], static_cast<const BYTE*>(locked.pBits) + locked.Pitch * y, 64 * 4);
    d3d->UnlockRect(0);
    return out;
}

class IconsWine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _putenv("VELDANA_NO_MESSAGEBOX=1");
        // COM first: the shell's images, names and links need it before any shell call.
        CoInitialize(nullptr);
        module = LoadLibraryExA(VELDANA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        Resource::setModule(module);
        window = PixelTest::createWindow("Icons Test", kWidth, kHeight);
        CD3D::ModuleSteps& steps = CD3D::get().moduleSteps;
        WidgetEngineSteps::install(steps);
        CD3D::DisplaySettings settings;
        if (module && window && CD3D::get().initDirect3D())
            CD3D::get().init(nullptr, settings, "Icons Test", window, false);
        UIFont::fromResource(IDR_GLYPHS_REGULAR, 0.4f, 0.75f, 1, "Tahoma");
        // The icons' statics live as long as the program: started once, ended once.
        if (CD3D::getDevice()) Icon::Init(testRoom());
    }
    static void TearDownTestSuite() {
        // A second start after an end finds everything again.
        Icon::Free();
        Icon::Init(testRoom());
        {
            Icon again("again.txt", "C:\\again.txt", Workspace::DesktopItem::file, testRoom());
            EXPECT_NE(again.getMeshPart(), nullptr);
        }
        Icon::Free();
        CD3D::get().free();
        if (window) DestroyWindow(window);
        Resource::setModule(nullptr);
        if (module) FreeLibrary(module);
        CoUninitialize();
    }

    void SetUp() override {
        ASSERT_NE(module, nullptr) << "cannot load " << VELDANA_EXE;
        ASSERT_NE(CD3D::getDevice(), nullptr);
        // Scratch folders inside the prefix only.
        const std::string temp = tempFolder();
        ASSERT_EQ(temp.compare(0, 3, "C:\\"), 0) << temp;
        root = temp + "\\veldana-icons-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        user = root + "\\Desktop";
        common = root + "\\Public";
        elsewhere = root + "\\Elsewhere";
        for (const std::string& f : {root, user, common, elsewhere}) ASSERT_TRUE(CreateDirectoryA(f.c_str(), nullptr)) << f;
        for (int i = 0; i < kFiles; ++i) writeFile(user + "\\file" + std::to_string(i) + ".txt");
        writeFile(common + "\\file0.txt");  // the same name in both folders: one icon
        CreateDirectoryA((user + "\\Projects").c_str(), nullptr);
        CreateDirectoryA((common + "\\Shared").c_str(), nullptr);
        writeFile(user + "\\desktop.ini", "[.ShellClassInfo]\r\n");
        makeShortcut(user + "\\Notes.lnk", user + "\\file1.txt");
        shell = new ScratchShell(user, common);
    }
    void TearDown() override {
        delete set;
        set = nullptr;
        delete shell;
        // Only the test's own scratch tree is removed.
        if (!root.empty() && root.find("\\veldana-icons-") != std::string::npos) {
            std::string from = root;
            from.push_back('\0');
            SHFILEOPSTRUCTA op = {};
            op.wFunc = FO_DELETE;
            op.pFrom = from.c_str();
            op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
            SHFileOperationA(&op);
        }
    }
    void makeSet(const IconSet::Symbols& symbols) {
        set = new IconSet(owner);
        set->initIcons(IconSet::placeThrowIn, symbols);
    }
    // Polls the watch and updates for up to five seconds until the condition holds.
    template <typename Condition>
    bool waitFor(Condition condition) {
        for (int i = 0; i < 100; ++i) {
            set->pollWatch();
            set->update();
            if (condition()) return true;
            Sleep(50);
        }
        return false;
    }

    static HMODULE module;
    static HWND window;
    std::string root, user, common, elsewhere;
    ScratchShell* shell = nullptr;
    // The set makes the room's icons.
    TestIconOwner owner{[](const String& name, const String& path, int type, const matrix4d& pose) -> Workspace::DesktopItem* {
        return new Icon(name, path, type, testRoom(), pose);
    }};
    IconSet* set = nullptr;
};
HMODULE IconsWine::module = nullptr;
HWND IconsWine::window = nullptr;

TEST_F(IconsWine, EveryEntryAndTheSwitchedOnDesktopSymbolsGetAnIcon) {
    IconSet::Symbols symbols;
    symbols.flags[0] = symbols.flags[3] = 1;  // My Computer and My Documents
    makeSet(symbols);
    // N files, two folders and the shortcut; "desktop.ini" and the duplicate get none.
    EXPECT_EQ(set->getIcons().size(), size_t(kFiles + 2 + 1 + 2));
    EXPECT_EQ(set->findIcon("desktop.ini", true), nullptr);
    ASSERT_NE(set->findIcon("Notes.lnk", false), nullptr);
    Icon* link = static_cast<Icon*>(set->findIcon("Notes.lnk", false));
    EXPECT_STREQ(link->getDisplayName().c_str(), "Notes");
    EXPECT_GE(link->getImageIndex(), 0) << "the shell gave the shortcut no image";
    int specials = 0;
    for (Workspace::DesktopItem* item : set->getIcons()) specials += item->isSpecial() ? 1 : 0;
    EXPECT_EQ(specials, 2);
    // Named as the settings' Icons page names them.
    EXPECT_NE(set->findIcon(Icon::getSpecialDisplayName(Workspace::DesktopItem::myComputer), true), nullptr) << Icon::getSpecialDisplayName(Workspace::DesktopItem::myComputer).c_str();
    EXPECT_NE(set->findIcon(Icon::getSpecialDisplayName(Workspace::DesktopItem::myDocuments), true), nullptr) << Icon::getSpecialDisplayName(Workspace::DesktopItem::myDocuments).c_str();
}

// The shell's own picture of a shortcut (SHGFI_LINKOVERLAY) comes back from Wine with the alpha
// of the overlay alone: the tile showed nothing but the arrow.
TEST_F(IconsWine, AShortcutShowsItsTargetsPictureUnderTheLinkOverlay) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string notepad = std::string(windows) + "\\notepad.exe";
    makeShortcut(user + "\\Notepad.lnk", notepad);
    writeFile(user + "\\Site.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n");
    using DesktopItem = Workspace::DesktopItem;
    const Icon link("Notepad.lnk", (user + "\\Notepad.lnk").c_str(), DesktopItem::file, testRoom());
    const Icon target("notepad.exe", notepad.c_str(), DesktopItem::file, testRoom());
    const Icon site("Site.url", (user + "\\Site.url").c_str(), DesktopItem::file, testRoom());
    ASSERT_TRUE(link.getMeshPart() && target.getMeshPart() && site.getMeshPart());
    StructTexture face;
    Icon::Material::get().buildMaterialTexture(face);
    HICON__* arrow = Workspace::IconImages::platform().getLinkOverlay();
    ASSERT_NE(arrow, nullptr) << "the shell has no link overlay";
    ColorARGB clear(0, 255, 255, 255);
    StructTexture overlay;
    overlay.load(arrow, "Link", &clear);
    overlay.resize(64, 64);
    DestroyIcon(arrow);

    const std::vector<DWORD> withLink = texels(link.getMeshPart()->textures[Icon::kStageImage]);
    const std::vector<DWORD> alone = texels(target.getMeshPart()->textures[Icon::kStageImage]);
    const std::vector<DWORD> url = texels(site.getMeshPart()->textures[Icon::kStageImage]);
    const std::vector<DWORD> bare = texels(face), arrowTexels = texels(overlay);
    ASSERT_TRUE(withLink.size() == 4096 && alone.size() == 4096 && url.size() == 4096 &&
                bare.size() == 4096 && arrowTexels.size() == 4096);
    int picture = 0, differentOutside = 0, arrowShows = 0, urlPicture = 0;
    for (size_t i = 0; i < 4096; ++i) {
        const DWORD alpha = arrowTexels[i] >> 24;
        picture += channelDistance(alone[i], bare[i]) > 24;
        if (alpha == 0) {
            differentOutside += channelDistance(withLink[i], alone[i]) > 6;
            urlPicture += channelDistance(url[i], bare[i]) > 24;
        } else if (alpha == 255) {
            arrowShows += channelDistance(withLink[i], alone[i]) > 24;
        }
    }
    EXPECT_GT(picture, 400) << "notepad.exe shows no picture of its own";
    EXPECT_EQ(differentOutside, 0) << "beside the arrow the shortcut shows what its target shows";
    EXPECT_GT(arrowShows, 20) << "no arrow over the shortcut's picture";
    EXPECT_GT(urlPicture, 300) << "the internet shortcut shows no picture beside the arrow";
}

TEST_F(IconsWine, TheWatchAddsAndRemovesIcons) {
    makeSet(IconSet::Symbols());
    // The Windows shell always has the watch: without it the icons would never follow the files.
    ASSERT_TRUE(set->isWatching()) << "the folder watch did not start";
    const std::string path = user + "\\arrived.txt";
    writeFile(path);
    EXPECT_TRUE(waitFor([&] { return set->findIcon("arrived.txt", false) != nullptr; }));
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_TRUE(waitFor([&] { return set->findIcon("arrived.txt", false) == nullptr; }));
}

TEST_F(IconsWine, DroppedFilesAreMovedOntoTheDesktop) {
    makeSet(IconSet::Symbols());
    const size_t before = set->getIcons().size();
    writeFile(elsewhere + "\\dropped1.txt");
    writeFile(elsewhere + "\\dropped2.txt");
    EXPECT_TRUE(set->moveFiles({(elsewhere + "\\dropped1.txt").c_str(), (elsewhere + "\\dropped2.txt").c_str()},
                               user.c_str()));
    EXPECT_TRUE(exists(user + "\\dropped1.txt"));
    EXPECT_TRUE(exists(user + "\\dropped2.txt"));
    EXPECT_FALSE(exists(elsewhere + "\\dropped1.txt")) << "copied, not moved";
    // Asks for the scan outright instead of waiting for the watch, so this test also works where
    // the shell offers none. Exactly two more icons also shows that no file was added twice.
    set->requestRescan();
    set->update();
    EXPECT_EQ(set->getIcons().size(), before + 2);

}

TEST_F(IconsWine, MaterialReloadsKeepTheObjectCountsFlat) {
    CountingImages images;
    IconSet::Symbols symbols;
    symbols.flags[0] = 1;
    makeSet(symbols);
    Icon::Material& material = Icon::Material::get();
    // One reload before the counts are taken, so that objects made on first use are part of the
    // baseline and do not look like growth.
    material.reloadIcons();
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // Strength runs from 0 to 99 and the style cycles through 0 to 4. The checks below allow the
    // counts to fall but not to rise.
    for (int i = 0; i < 100; ++i) {
        material.setStrength(i);
        material.setStyle(i % 5, 1);
    }
    EXPECT_EQ(images.out, 0) << "icon handles left undestroyed";
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), userObjects);
    std::printf("GDI objects %lu, USER objects %lu after 100 reloads\n", gdi, userObjects);
}

TEST_F(IconsWine, DeferredIconsShareTheMaterialUntilEachGetsItsImage) {
    CountingImages images;
    IconSet::Symbols symbols;
    symbols.flags[0] = 1;
    // The switch is static and applies to every icon made while it is on, so it is turned off
    // again right after makeSet().
    Icon::setImagesDeferred(true);
    makeSet(symbols);
    Icon::setImagesDeferred(false);
    EXPECT_EQ(images.questions, 0) << "the shell was asked while the icons were made";
    const std::vector<Workspace::DesktopItem*>& icons = set->getIcons();
    // Gives the stored texture behind the icon's image stage. Equal pointers mean that two icons
    // share one texture, which is what the comparisons below rest on.
    auto record = [](Workspace::DesktopItem* item) {
        return static_cast<Icon*>(item)->getMeshPart()->textures[Icon::kStageImage].getStored();
    };
    StructTexture::StoredTexture* face = record(icons[0]);
    ASSERT_NE(face, StructTexture::getDefault());
    for (Workspace::DesktopItem* item : icons) {
        EXPECT_TRUE(item->isImagePending()) << item->getName().c_str();
        EXPECT_EQ(record(item), face) << item->getName().c_str();
        EXPECT_EQ(static_cast<Icon*>(item)->getImageIndex(), -1);
    }

    size_t calls = 0;
    // The second condition ends the loop if the pending state never clears. With 9 icons here (5
    // files, 2 folders, the shortcut, 1 special) it stops after 10 calls, and the check for
    // exactly 9 then fails instead of the test hanging.
    while (set->hasPendingImages() && calls <= icons.size()) {
        EXPECT_EQ(set->loadPendingImages(0.0), 1);
        ++calls;
    }
    EXPECT_EQ(calls, icons.size());
    for (Workspace::DesktopItem* item : icons) {
        EXPECT_FALSE(item->isImagePending()) << item->getName().c_str();
        EXPECT_NE(record(item), face) << item->getName().c_str() << " still shows the shared material";
        EXPECT_GE(static_cast<Icon*>(item)->getImageIndex(), 0) << item->getName().c_str();
    }
    // Files of one kind show one texture; the shortcut's picture (with its overlay) is its own.
    EXPECT_EQ(record(set->findIcon("file0.txt", false)), record(set->findIcon("file2.txt", false)));
    EXPECT_NE(record(set->findIcon("Notes.lnk", false)), record(set->findIcon("file2.txt", false)));
    EXPECT_EQ(images.out, 0) << "icon handles left undestroyed";
}

TEST_F(IconsWine, TheBodyFollowsTheSizeAndThePose) {
    Entity::Physics::initWorld();
    {
        Icon icon("a.txt", (user + "\\file0.txt").c_str(), Workspace::DesktopItem::file, testRoom());
        ASSERT_NE(icon.getPhysics(), nullptr);
        EXPECT_NEAR(icon.getPhysics()->getMass(), 0.85f * 0.85f * 0.85f, 1e-4f);
        icon.setSize(1.0f);
        const float lift = icon.getLiftHeight();
        const vec3d box = icon.getCollisionBox()->getSize();
        EXPECT_NEAR(box.x, 1.0f, 0.01f);
        EXPECT_NEAR(box.z, 0.15f, 0.01f);
        EXPECT_NEAR(lift, 1.65f, 0.01f) << "1.65 x the largest edge";
        icon.setSize(2.0f);
        EXPECT_NEAR(icon.getPhysics()->getMass(), 8.0f, 1e-3f);
        EXPECT_NEAR(icon.getLiftHeight(), 2.0f * lift, 1e-3f);
        EXPECT_NEAR(icon.getCollisionBox()->getSize().x, 2.0f * box.x, 1e-3f);
        matrix4d pose;
        pose.setRotationZ(30.0f);
        pose.m[3][0] = 1.0f, pose.m[3][1] = -2.0f, pose.m[3][2] = 5.0f;
        icon.setPose(pose);
        const matrix4d back = icon.getPose();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.m[r][c], pose.m[r][c], 1e-4f) << r << ", " << c;
        EXPECT_NEAR(icon.world.m[0][0], 2.0f * pose.m[0][0], 1e-4f) << "the drawn matrix carries the size";
    }
    Entity::Physics::freeWorld();
}

TEST_F(IconsWine, IconsAreDrawnWithLabelsSelectionCutAndShortcut) {
    IDirect3DDevice9* device = CD3D::getDevice();
    makeSet(IconSet::Symbols());
    CountingRoomListener roomListener;
    Workspace::Surface room(roomListener);
    const float aspect = float(kWidth) / float(kHeight);
    room.build(vec3d(10.0f * aspect, 10.0f, 10.0f), vec3d(0.0f, 0.0f, 3.1f), 1.0f);
    room.setAtmosphere(6, 1);
    testRoom().room = &room;
    // Labels at full strength whatever the cursor does (the settings live in this prefix only).
    const int32_t fading = Settings::get().getFadeInFilenames();
    Settings::get().setFadeInFilenames(0);
    Icon::Material::get().setStrength(40);
    Icon::Material::get().setStyle(Icon::Material::metal, 1);

    // One row of icons on the floor, seen from above its front edge.
    const std::vector<Workspace::DesktopItem*>& icons = set->getIcons();
    const float floorZ = room.getInnerBox().max.z;
    const float left = -0.5f * 1.4f * float(icons.size() - 1);
    for (size_t i = 0; i < icons.size(); ++i) {
        matrix4d pose;
        pose.m[3][0] = left + 1.4f * float(i);
        pose.m[3][1] = 0.0f;
        pose.m[3][2] = floorZ - 0.07f;
        icons[i]->setPose(pose);
    }
    Icon* selected = static_cast<Icon*>(set->findIcon("file2.txt", false));
    Icon* cut = static_cast<Icon*>(set->findIcon("file3.txt", false));
    ASSERT_TRUE(selected && cut);
    ASSERT_NE(selected->getMeshPart(), nullptr) << "the icon block did not load";

    Camera& camera = Camera::get();
    const Camera savedCamera = camera;
    camera.fogEnabled = 0;
    camera.position = vec3d(0.0f, -3.4f, 3.2f);
    vec3d forward = vec3d(0.0f, 0.4f, floorZ) - camera.position;
    forward.normalize();
    const vec3d up(0, 0, -1);
    camera.setProjection();
    camera.setOrientation(&forward, &up);
    Light& light = Light::get();
    light.position = vec3d(2.0f, -4.0f, -10.0f);
    light.diffuse = Color(1.0f, 0.9f, 0.9f, 0.9f);
    light.ambient = Color(1.0f, 0.5f, 0.5f, 0.5f);

    // Labels fade in over a few frames.
    auto draw = [&](const std::string& path) {
        for (int frame = 0; frame < 12; ++frame) {
        Icon::updateEnvMap(0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        camera.setProjection();
        camera.setOrientation(&forward, &up);
        light.apply();
        room.render(1);
        // Every pass draws in scenes of its own.
        Entity::renderAll(0);
        Widget::updateAll();
        Widget::renderAll();
        }
        return readBack(device, path);
    };
    auto centreOf = [&](Icon* icon, int& x, int& y) {
        const vec3d s = vec3d(icon->world.m[3][0], icon->world.m[3][1], icon->world.m[3][2]).project(camera.viewProjection);
        x = int(s.x * kWidth);
        y = int(s.y * kHeight);
    };

    const Frame plain = draw("");

    selected->setSelected(1);
    selected->showSolidHighlight();
    cut->setCut(1);
    const std::string folder = VELDANA_ICON_IMAGES;
    CreateDirectoryA(folder.substr(0, folder.find_last_of('/')).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const Frame marked = draw(folder + "\\icons.png");
    ASSERT_EQ(marked.width, kWidth);

    int sx, sy, cx, cy;
    centreOf(selected, sx, sy);
    centreOf(cut, cx, cy);
    ASSERT_TRUE(sx > 0 && sx < kWidth && sy > 0 && sy < kHeight);
    EXPECT_GT(channelDistance(plain.at(sx, sy), marked.at(sx, sy)), 12) << "the selection overlay does not show";
    EXPECT_GT(channelDistance(plain.at(cx, cy), marked.at(cx, cy)), 12) << "the cut icon is not see-through";
    // Labels hang under the icons: light texels below the icon, none above it.
    auto lightTexels = [&](int x0, int y0, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0 - 40); x < std::min(kWidth, x0 + 40); ++x) {
                const DWORD c = marked.at(x, y);
                if (((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 200 && (c & 255) > 200) ++n;
            }
        return n;
    };
    int ux, uy;
    centreOf(static_cast<Icon*>(set->findIcon("file0.txt", false)), ux, uy);
    EXPECT_GT(lightTexels(ux, uy + 22, uy + 60), 10) << "no label under the icon";
    EXPECT_EQ(lightTexels(ux, uy - 80, uy - 40), 0);
    // The selected icon's label sits on a field of colour.
    int changed = 0;
    for (int y = sy + 22; y < std::min(kHeight, sy + 40); ++y)
        for (int x = sx - 15; x < sx + 15; ++x) changed += channelDistance(plain.at(x, y), marked.at(x, y)) > 30;
    EXPECT_GT(changed, 40) << "no field under the selected icon's label";
    Settings::get().setFadeInFilenames(fading);
    testRoom().room = nullptr;
    camera = savedCamera;
}

}  // namespace
