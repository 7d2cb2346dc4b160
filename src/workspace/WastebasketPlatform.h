// The platform side of the wastebasket: the user's sound scheme, environment variables, the
// sound player and the draw states of its parts.
#pragma once

#include "base/String.h"
#include "render/Entity.h"

#include <cstdint>

namespace WastebasketPlatform {
enum SchemeResult { schemeRead = 0, schemeNoKey = 1, schemeNoValue = 2 };
// The default value of the key under HKEY_CURRENT_USER, at most size bytes into buffer; got is
// the number of bytes read (the value need not end in a zero).
SchemeResult readSchemeValue(const char* keyPath, char* buffer, uint32_t size, uint32_t& got);
// Every %NAME% of the environment replaced by its value; unknown names stay as they are.
String expandEnvironment(const String& text);
// Plays a sound file asynchronously, with no default sound when the file cannot be played.
void playSoundFile(const String& path);

// Part callbacks: the reflection on stage 1 at about an eighth, over the modulated (2x) or
// signed-added texture; endDraw puts both stages back.
void beginDrawModulate(Entity::MeshPart* part);
void beginDrawAddSigned(Entity::MeshPart* part);
void endDraw(Entity::MeshPart* part);
// Clears the depth buffer of the current target.
void clearDepth();
}  // namespace WastebasketPlatform
