// The desktop icon in the room: its block, textures, body, shadow and label.
#include "workspace/Icon.h"

#include "ResourceIds.h"
#include "audio/Audio.h"
#include "base/FileInterface.h"
#include "base/Log.h"
#include "physics/EntityPhysics.h"
#include "render/Camera.h"
#include "render/EntityShadow.h"
#include "render/EnvMap.h"
#include "render/Mesh.h"
#include "render/Scene.h"
#include "settings/Settings.h"
#include "settings/Theme.h"
#include "widgets/Draw2D.h"
#include "widgets/GlyphCells.h"
#include "widgets/Text.h"
#include "widgets/UIFont.h"
#include "widgets/Widget.h"
#include "workspace/IconDrawPlatform.h"
#include "workspace/IconImages.h"
#include "workspace/IconLabel.h"
#include "workspace/IconMotion.h"
#include "workspace/Shell.h"
#include "workspace/StepTimes.h"
#include "workspace/Surface.h"

#include <algorithm>

using Icon = Workspace::Icon;

namespace {

constexpr int kSoundWave = 1;
// Far beyond the room: the contact sounds fade only with the listener's own roll-off.
constexpr float kSoundRange = 10000.0f;

struct Statics {
    Mesh<Entity::MeshVertex>* mesh = nullptr;
    StructTexture solidSelect;
    StructTexture frameSelect;
    EnvMap* envMap = nullptr;
    Icon::Environment* environment = nullptr;
    bool initialised = false;
    bool imagesDeferred = false;
};

// Where an icon's construction spends its time (traced with VELDANA_STEP_TIMES).
StepTimes::Sum labelTime("icon label"), meshTime("icon mesh part"), textureTime("icon texture"),
    bodyTime("icon body"), shadowTime("icon shadow"), scaleTime("icon scale");

// Built at the first call, so the setters may run before Init.
Statics& statics() {
    static Statics s;
    return s;
}

void renderEnvironment() {
    clearIconEnvironmentDepth();
    if (statics().environment) statics().environment->renderIconEnvironment();
}

// The icon block's load transform: the file's thin x axis becomes the room's z, its y is
// mirrored and its z becomes -x; 0.002 room units per file unit (0.0018 across the thin axis).
matrix4d blockPlacement() {
    matrix4d m;
    // Rows are the images of the file's axes: the file point (10, 100, 50) lands at (-0.1, -0.2,
    // 0.018). The map also mirrors handedness, so changing one sign alone would turn the block
    // into its mirror image.
    m.set(0, 0, 0.9f * 0.002f, 0, 0, -0.002f, 0, 0, -0.002f, 0, 0, 0, 0, 0, 0, 1);
    return m;
}

// The name label: a selected icon's label sits on a field of the theme's "IconTextSelColor".
class LabelText : public Text {
public:
    // Keeps only a reference to the icon. That holds because the icon owns the label and deletes
    // it in its destructor.
    LabelText(UIFont* font, const Icon& icon) : Text(font, 0, 18, 2, 0.5f, 0.1f), icon(icon) {}
    void preRender() override {
        // The field takes the label's current alpha, so both fade together, and a fully faded
        // label draws no field. The theme colour gives only its RGB: alpha 0x80 with the fallback
        // colour draws 0x802050A0.
        const uint32_t alpha = colour >> 24;
        if (!icon.isSelected() || alpha == 0) return;
        Settings::Theme* theme = Settings::get().getCurrentTheme();
        const uint32_t rgb = theme ? theme->getIconTextSelColor().value & 0xFFFFFFu : 0x2050A0u;
        Draw2D::drawRect(false, left, top, right, bottom, (alpha << 24) | rgb, true);
    }

private:
    const Icon& icon;
};

}  // namespace

bool Icon::isInitialised() { return statics().initialised; }

// Affects only icons constructed afterwards. Those already waiting stay so until loadImage or
// updateTexture runs.
void Icon::setImagesDeferred(bool deferred) { statics().imagesDeferred = deferred; }

void Icon::Init(Environment& environment) {
    Log::enter("Workspace::Icon", "Init");
    Statics& s = statics();
    s.environment = &environment;
    if (!s.initialised) {
        Material::get().load();
        Settings::Theme* theme = Settings::get().getCurrentTheme();
        createSelectTextures(theme ? theme->getIconSelColor() : ColorARGB(160, 80, 140, 255));
        IconImages::current().openImageList();
        s.mesh = new Mesh<Entity::MeshVertex>(Entity::MeshVertex::format, "Icon");
        MeshTools::loadOBJ(*s.mesh, IDR_MESH_ICON_BLOCK, blockPlacement());
        readSpecialNames();
        s.envMap = new EnvMap(renderEnvironment, EnvMap::kKindDynamic, 1);
        EnvMap::create(s.envMap, EnvMap::kModeAutoMipmaps, 64, 0);
        s.initialised = true;
    }
    Log::leave();
}

void Icon::Free() {
    Statics& s = statics();
    s.solidSelect.release();
    s.frameSelect.release();
    IconImages::current().closeImageList();
    delete s.mesh;
    s.mesh = nullptr;
    Material::get().free();
    if (s.envMap) EnvMap::release(s.envMap);
    delete s.envMap;
    s.envMap = nullptr;
    forgetSpecialNames();
    s.environment = nullptr;
    s.initialised = false;
}

// Releases before creating, so it can be called again for a new colour.
void Icon::createSelectTextures(const ColorARGB& colour) {
    Statics& s = statics();
    ColorARGB c = colour;
    s.solidSelect.release();
    s.solidSelect.create("Icon Select", 2, 2, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
    s.solidSelect.fill(&c);
    s.frameSelect.release();
    s.frameSelect.create("Icon Select", 16, 16, 1, 0, StructTexture::formatA8R8G8B8, StructTexture::poolManaged);
    s.frameSelect.fill(&c);
    // A one-texel border: the inside 14 x 14 cleared to transparent black.
    ColorARGB clear(0, 0, 0, 0);
    s.frameSelect.drawRectangle(1, 1, 14, 14, &clear);
}

void Icon::giveContactSounds(Entity::Physics& body) {
    // Sound data already loaded under its name keeps its own source; the new one goes again.
    SoundDef impact = SoundDef::fromResource(IDR_SOUND_ICON_HIT, kSoundWave, "Icon_Hit");
    SoundDef sliding = SoundDef::fromResource(IDR_SOUND_ICON_DRAGGING, kSoundWave, "Icon_Dragging");
    body.setContactSounds(impact, sliding, Audio::get().has3DListener(), kSoundRange);
    for (SoundDef* unused : {&impact, &sliding})
        if (unused->source) unused->source->close();
}

EnvMap* Icon::getEnvMap() { return statics().envMap; }
StructTexture& Icon::getSolidSelectTexture() { return statics().solidSelect; }
StructTexture& Icon::getFrameSelectTexture() { return statics().frameSelect; }

void Icon::updateEnvMap(uint32_t interval) {
    if (EnvMap* map = statics().envMap) EnvMap::update(map, vec3d(0, 0, kEnvironmentHeight), interval);
}

void Icon::onPartMouse(Entity::MeshPart* part, PickInfo* info) {
    Icon* icon = part ? dynamic_cast<Icon*>(part->entity) : nullptr;
    if (icon && info && info->hitPoint) icon->listener.onIconMouseEvent(*icon, info->event, *info->hitPoint);
}

Icon::Icon(const String& name, const String& path, int type, Listener& listener, const matrix4d& pose)
    : GrabEntity(kEntityType), DesktopItem(name, path, type), listener(listener) {
    Statics& s = statics();
    {
        StepTimes::Sum::Span span(labelTime);
        if (UIFont* font = UIFont::find("Tahoma")) {
            label = new LabelText(font, *this);
            // Placed and sized in back-buffer pixels, not in the toolkit's virtual screen.
            label->virtualUnits = 0;
            label->languageBytes = false;
        }
    }
    {
        StepTimes::Sum::Span span(meshTime);
        if (s.mesh) meshPart = addMesh(*s.mesh, 0, 0, 0, 1);
    }
    if (meshPart) {
        {
            StepTimes::Sum::Span span(textureTime);
            if (s.imagesDeferred) {
                meshPart->borderColor = Material::get().buildMaterialTexture(meshPart->textures[kStageImage]).border;
                imagePending = true;
            } else {
                updateTexture();
            }
        }
        if (s.envMap) meshPart->textures[kStageEnvironment] = EnvMap::getTexture(s.envMap);
        meshPart->textures[kStageSelect] = s.solidSelect;
        meshPart->addressMode = kAddressBorder;
        meshPart->material.diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
        meshPart->material.ambient = Color(1.0f, 0.4f, 0.4f, 0.4f);
        meshPart->alpha = 127;
        meshPart->preDrawCallback = beginDraw;
        meshPart->postDrawCallback = endDraw;
        meshPart->mouseCallback = onPartMouse;
    }
    {
        StepTimes::Sum::Span span(bodyTime);
        collisionBox = Entity::CollisionBody::addBox(&collisionBody, this);
        if (Entity::Physics* body = createPhysics(1.0f, 0, &collisionBody, &pose)) {
            body->setSleepingParameter(0.03f);
            body->setAngularDamping(0.01f);
            giveContactSounds(*body);
        }
        // The drawn matrix and the derived state (box, shadow volume) at the pose at once.
        setPose(pose);
    }
    {
        StepTimes::Sum::Span span(shadowTime);
        createShadow(100.0f, -0.75f, 100.0f, 0.28f, 0.0f, 15, 2);
        if (shadow) {
            shadow->registerCallback = Surface::onShadowCreated;
            shadow->unregisterCallback = Surface::onShadowRemoved;
        }
    }
    {
        StepTimes::Sum::Span span(labelTime);
        relabel();
    }
    {
        StepTimes::Sum::Span span(scaleTime);
        applyScale();
    }
    if (label) label->show();
}

// Entity::free is called explicitly because C++ destroys members before base classes: left to the
// base destructor, it would run after collisionBody is gone.
Icon::~Icon() {
    // The body and the parts go before the collision shapes they use.
    Entity::free();
    delete label;
}

// The shell's extension setting is read at each call, but the label keeps its old text until
// relabel runs.
String Icon::getDisplayName() const {
    return IconLabel::displayName(getName(), getType(), Shell::current().isExtensionShown());
}

void Icon::relabel() {
    // The name is UTF-8; the label draws the cells the glyph sheets have for it.
    if (label) label->setText(GlyphCells::cellsOf(getDisplayName()).c_str());
}

void Icon::setPath(const String& newPath) {
    // Stored first, so that the label is built from what the item holds after the change.
    DesktopItem::setPath(newPath);
    relabel();
}

void Icon::updateTexture() {
    // Cleared even without a mesh part, so loadImage does not try again.
    imagePending = false;
    if (!meshPart) return;
    const Material::IconTexture made = Material::get().buildIconTexture(*this, meshPart->textures[kStageImage]);
    imageIndex = made.imageIndex;
    meshPart->borderColor = made.border;
}

void Icon::loadImage() {
    if (imagePending) updateTexture();
}

void Icon::reloadImage() {
    // A waiting icon asks the shell when its turn comes.
    if (isSpecial() || imagePending) return;
    // The texture is rebuilt only when the index differs: with 12 stored, an answer of 12 changes
    // nothing and 15 rebuilds.
    if (Material::get().imageIndexOf(*this) != imageIndex) updateTexture();
}

// Any nonzero flag counts as 1. The label is touched only on a real change; a selected one may run
// to 1000 lines instead of 2, so a long name can be read in full.
void Icon::setSelected(int32_t flag) {
    const int32_t s = flag ? 1 : 0;
    if (s != selected && label) {
        label->setLayer(s ? 1 : 0);
        label->setMaxLines(s ? 1000 : 2);
    }
    selected = s;
    // The overlay's states come with the callback, so selected and other icons draw apart.
    if (meshPart) meshPart->preDrawCallback = s ? beginSelectedDraw : beginDraw;
}

// Only chooses the overlay's texture; whether the overlay is drawn depends on the callback set by
// setSelected.
void Icon::showSolidHighlight() {
    if (meshPart) meshPart->textures[kStageSelect] = statics().solidSelect;
}

void Icon::showFrameHighlight() {
    if (meshPart) meshPart->textures[kStageSelect] = statics().frameSelect;
}

void Icon::setCut(int32_t flag) {
    cut = flag ? 1 : 0;
    // Half transparent through the texture factor's alpha of 127.
    if (meshPart) meshPart->alphaBlend = cut;
}

// With a body the pose carries no scale, unlike world, so it can be passed back to setPose without
// applying the size twice.
matrix4d Icon::getPose() const { return physics ? physics->getTransform() : world; }

void Icon::setPose(const matrix4d& pose) {
    if (physics) {
        physics->setTransform(pose);
        // The body's pose reaches the drawn matrix at the next step; show it at once.
        world = pose;
        // Only the three axis rows are scaled; the position in row 3 stays. At size 2 an unturned
        // pose gets 2 on its diagonal and the same place.
        const float s = getSize();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) world.m[r][c] *= s;
    } else {
        world = pose;
    }
    update();
}

void Icon::setSize(float s) {
    // The base stores the size first, because applyScale reads it back through getSize.
    DesktopItem::setSize(s);
    applyScale();
}

// Works from the unscaled bounds and the current size, not from the previous result, so repeated
// calls do not add up.
void Icon::applyScale() {
    const float size = getSize();
    const vec3d extent = bounds.max - bounds.min;
    if (collisionBox) {
        collisionBox->setSize(extent * size);
        collisionBox->update();
    }
    if (physics) {
        // Mass grows with volume: size 2 gives 8, size 0.5 gives 0.125. GrabEntity::start derives
        // the spring's stiffness and damping from this mass.
        physics->setMass(size * size * size);
        // Half the scaled extent, making a box centred on the origin: an extent of 0.4 at size 2
        // runs from -0.4 to 0.4.
        const vec3d half = extent * (size * 0.5f);
        BoundingBox inertiaBox;
        inertiaBox.min = vec3d(-half.x, -half.y, -half.z);
        inertiaBox.max = half;
        physics->setBoxInertia(inertiaBox);
        const matrix4d& pose = physics->getTransform();
        physics->setPosition(vec3d(pose.m[3][0], pose.m[3][1], pose.m[3][2]));
        physics->scale = vec3d(size, size, size);
    }
    if (collisionBox) {
        OrientedBox box;
        collisionBox->getOrientedBox(box);
        // Measured after the box has its new size, and only here, so turning the icon later leaves
        // the value as it is until the next scaling.
        liftHeight = IconMotion::liftHeight(box);
    }
}

// Projects a point derived from the icon's position and box to the screen, then lets
// IconLabel::place decide position, alpha and visibility from the cursor and the fade settings.
void Icon::postDraw() {
    if (!label) return;
    const vec3d position(world.m[3][0], world.m[3][1], world.m[3][2]);
    const vec3d projected = IconLabel::project(IconLabel::anchor(position, box), Camera::get().viewProjection);
    const Widget::Input& input = Widget::input();
    Settings& settings = Settings::get();
    IconLabel::View view;
    // Back-buffer pixels, the unit the label was switched to when it was made.
    view.width = static_cast<int>(input.backBufferWidth);
    view.height = static_cast<int>(input.backBufferHeight);
    view.textWidth = label->getVirtualWidth();
    view.cursor = vec2d(static_cast<float>(input.cursorX), static_cast<float>(input.cursorY));
    view.fade = settings.getFadeInFilenames() != 0;
    view.fadeDistance = static_cast<float>(settings.getFadeInFilenamesDist());
    if (Settings::Theme* theme = settings.getCurrentTheme()) view.themeAlpha = theme->getIconTextSelColor().getAlpha();
    const IconLabel::Placement placed = IconLabel::place(projected, view, getShowFilename() != 0);
    label->x = placed.x;
    label->y = placed.y;
    // Replaces the top byte and keeps the RGB: 0xFF102030 with alpha 128 becomes 0x80102030.
    // LabelText::preRender reads this alpha for its field.
    label->colour = (label->colour & 0x00FFFFFFu) | (static_cast<uint32_t>(placed.alpha) << 24);
    label->visible = placed.visible ? 1 : 0;
}

// The callback receives the part and not the icon, so the selected state is carried by which of
// the two functions is installed.
void Icon::beginDraw(Entity::MeshPart*) { beginIconDraw(false); }
void Icon::beginSelectedDraw(Entity::MeshPart*) { beginIconDraw(true); }

void Icon::endDraw(Entity::MeshPart*) { endIconDraw(); }
