// The room's directional light from the theme and the settings' Lighting page.
#include "workspace/Workspace.h"

#include "workspace/Icon.h"
#include "workspace/IconSet.h"
#include "workspace/LightSetup.h"
#include "workspace/Wastebasket.h"
#include "workspace/WindowSystem.h"

#include "render/EntityShadow.h"
#include "render/Light.h"

void Workspace::setLightColor(const ColorARGB& colour, int32_t ambientPercent, int32_t initial) {
    Light& light = Light::get();
    LightSetup::colours(colour, ambientPercent, light.diffuse, light.ambient);
    light.apply();
    refreshEnvironment(initial);
}

void Workspace::setLightDirection(int32_t preset, const AnglePair* angles, int32_t initial) {
    lightVector = LightSetup::direction(preset, angles, lightVector);
    Light& light = Light::get();
    light.position = lightVector;
    light.apply();
    for (DesktopItem* item : iconSet->getIcons())
        if (Icon* icon = dynamic_cast<Icon*>(item))
            if (icon->getShadow()) Entity::Shadow::computeProjection(icon->getShadow());
    if (wastebasket->getShadow()) Entity::Shadow::computeProjection(wastebasket->getShadow());
    refreshEnvironment(initial);
}

void Workspace::refreshEnvironment(int32_t initial) {
    // A light dragged on the settings page re-renders the reflections at most every 50 ms.
    if (!lightEnvMap.isDue(WindowSystem::current().now(), initial != 0)) return;
    if (Icon::isInitialised()) Icon::updateEnvMap(0);
}
