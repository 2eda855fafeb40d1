/*
 * Walks the child list once and stops at the first child that breaks a rule, after logging why; an
 * empty list passes.
 */
#include "engine/actions/CompositeChildren.h"

#include <cctype>
#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace composite {

bool checkChildren(const char* composite, const std::vector<Action*>& children, bool foreverAllowedLast) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Action* child = children[i];
        if (!child) {
            log("%s: null action refused", composite);
            return false;
        }
        if (!child->isForever()) continue;
        if (!foreverAllowedLast) {
            // The log names the composite twice, as given and in lower case. The unsigned char
            // cast keeps tolower defined for negative char values.
            std::string kind(composite);
            for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            log("%s: a never-ending action cannot be part of a %s", composite, kind.c_str());
            return false;
        }
        // With three children, only index 2 may hold the endless one.
        if (i + 1 != children.size()) {
            log("%s: a never-ending action may only be the last one", composite);
            return false;
        }
    }
    return true;
}

}  // namespace composite
}  // namespace engine
