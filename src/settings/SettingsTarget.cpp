// The installed apply target of the settings.
#include "settings/SettingsTarget.h"

namespace {
SettingsTarget*& installed() {
    static SettingsTarget* target = nullptr;
    return target;
}
}  // namespace

SettingsTarget& SettingsTarget::current() {
    static SettingsTarget nothing;
    return installed() ? *installed() : nothing;
}

void SettingsTarget::use(SettingsTarget* target) { installed() = target; }
