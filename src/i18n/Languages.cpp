/*
 * Looks up rows of kLanguages by code or scene; both searches fall back to the first row, so
 * Turkish must stay first.
 */
#include "i18n/Languages.h"

namespace lettrail::languages {

const Language& byCode(std::string_view code) {
    for (const Language& l : kLanguages) {
        if (l.code == code) return l;
    }
    return kLanguages[0];
}

const Language& byScene(std::string_view sceneName) {
    for (const Language& l : kLanguages) {
        if (l.scene == sceneName) return l;
    }
    return kLanguages[0];
}

}  // namespace lettrail::languages
