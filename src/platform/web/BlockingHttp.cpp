// BlockingHttp in the browser: the page has one thread and it may not wait for the network, so
// a blocking request cannot be made. It fails at once, as a network error would, and the caller
// (the remote configuration's fetch) keeps its defaults, as it does offline.
#include "platform/BlockingHttp.h"

namespace lettrail {

HttpResult BlockingHttp::perform(const HttpRequest&, const std::atomic<bool>*) {
    return HttpResult::failure("a blocking request cannot be made in the browser");
}

}  // namespace lettrail
