/*
 * Compares the object's active state with the one seen a frame earlier and wipes both stores only
 * on the change from off to on.
 */
#include "ui/DataRemover.h"

#include "platform/CredentialStore.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferencesStore.h"

namespace lettrail {

void DataRemover::start() {
    check();
    engine().onFrame(this, [this] { check(); });
}

void DataRemover::check() {
    const bool active = object().activeInHierarchy();
    if (active && !wasActive_) {
        engine().prefs().deleteAll();
        engine().credentials().clear();
        log("DATA REMOVED!");
    }
    // Stored on every check, so switching the object off arms the next wipe.
    wasActive_ = active;
}

}  // namespace lettrail
