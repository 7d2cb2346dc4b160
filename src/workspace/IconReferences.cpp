// The holders of icon pointers and the forgetting of a destroyed icon.
#include "workspace/IconReferences.h"

#include <algorithm>

using IconReferences = Workspace::IconReferences;

std::vector<IconReferences::Holder*>& IconReferences::holders() {
    static std::vector<Holder*> list;
    return list;
}

IconReferences::Holder::Holder() { holders().push_back(this); }

IconReferences::Holder::~Holder() {
    std::vector<Holder*>& list = holders();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void IconReferences::forget(DesktopItem* item) {
    // A holder may unregister another while forgetting: walk a copy.
    const std::vector<Holder*> list = holders();
    for (Holder* holder : list) {
        const std::vector<Holder*>& now = holders();
        if (std::find(now.begin(), now.end(), holder) != now.end()) holder->forgetIcon(item);
    }
}

int IconReferences::holderCount() { return static_cast<int>(holders().size()); }
