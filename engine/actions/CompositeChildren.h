// What the composites holding a list of children (sequence, spawn) share: checking the
// children they are made of, and building a copy of themselves from copies of them.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

namespace engine {
namespace composite {

// False, with a log line naming `composite`, when a child is null, or never ends and
// `foreverAllowedLast` does not let it stand last.
bool checkChildren(const char* composite, const std::vector<Action*>& children, bool foreverAllowedLast);

// C::create over copies of `children` made by `copy` (clone or reverse), taken backwards when
// `backwards`; null when a child has no such copy.
template <typename C, typename Copy>
C* createFromCopies(const RefVector<Action>& children, bool backwards, Copy copy) {
    std::vector<RefPtr<Action>> hold;
    std::vector<Action*> copies;
    const std::size_t n = children.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Action* child = children.at(backwards ? n - 1 - i : i);
        Action* made = copy(*child);
        if (!made) return nullptr;
        hold.emplace_back(made);
        copies.push_back(made);
    }
    return C::create(copies);
}

}  // namespace composite
}  // namespace engine
