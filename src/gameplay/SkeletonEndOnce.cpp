#include "gameplay/SkeletonEndOnce.h"

#include <memory>
#include <utility>

#include "engine/actions/InstantActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "toolkit/WSkeleton.h"

void setSkeletonEndOnce(engine::Node* stepper, wcustom::WSkeleton* skeleton, std::function<void()> onEnd) {
    if (!stepper || !skeleton) return;
    auto fired = std::make_shared<bool>(false);
    // The skeleton keeps this handler, so it holds neither the skeleton nor the stepper; the
    // deferred step holds both until it has run.
    auto handler = [stepper, skeleton, fired, onEnd = std::move(onEnd)]() {
        if (*fired) return;
        *fired = true;
        engine::RefPtr<engine::Node> keepStepper(stepper);
        engine::RefPtr<wcustom::WSkeleton> keepSkeleton(skeleton);
        stepper->runAction(engine::CallFunc::create([onEnd, keepStepper, keepSkeleton]() {
            if (onEnd) onEnd();
        }));
    };
    skeleton->setOnEnd([handler](int) { handler(); });
    skeleton->setFuncOnEndAnimation(handler);
}
