#include "services/SocialSdkManager.h"

#include "platform/Engine.h"
#include "platform/sdk/ServiceSdks.h"
#include "platform/sdk/SocialSdk.h"

namespace lettrail {

void SocialSdkManager::awake() {
    SocialSdk& sdk = engine().sdks().social();
    if (sdk.isInitialized()) {
        sdk.activateApp();
        log("Social SDK already initialised");
        return;
    }
    log("Social SDK initialising");
    // The handler reaches only the SDK, which outlives the scene: nothing of this manager.
    sdk.init([&sdk] { sdk.activateApp(); });
}

}  // namespace lettrail
