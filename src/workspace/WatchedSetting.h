// A setting of the system that is read again only when its change signal says it may have
// changed. Without a signal (it could not be set up) every question reads the setting, as if
// nothing were kept.
#pragma once

class WatchedSetting {
public:
    // What the setting's change signal says since the last question.
    enum Signal { unchanged, changed, noSignal };

    // The setting: the value read last while the signal says unchanged, else read() anew.
    template <class Read>
    bool get(Signal signal, Read read) {
        if (!known || signal != unchanged) {
            value = read();
            known = true;
        }
        return value;
    }

private:
    bool value = false;
    bool known = false;
};
