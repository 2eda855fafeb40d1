/*
 * Turns design points into view touches and hands them to the director's GL view, one touch per
 * call. Without a view the calls do nothing. Taps and drags are built from the single steps under
 * one touch id.
 */
#include "support/engine/TouchDriver.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

namespace testsupport {

using namespace engine;
namespace {

ViewTouch toView(int id, const Vec2& glPoint) {
    const Vec2 view = Director::getInstance()->glToView(glPoint);
    return ViewTouch{id, view.x, view.y};
}

GLView* view() {
    return Director::getInstance()->getGLView();
}

}  // namespace

void TouchDriver::begin(int id, const Vec2& glPoint) {
    if (GLView* v = view()) v->touchesBegan({toView(id, glPoint)});
}

void TouchDriver::move(int id, const Vec2& glPoint) {
    if (GLView* v = view()) v->touchesMoved({toView(id, glPoint)});
}

void TouchDriver::end(int id, const Vec2& glPoint) {
    if (GLView* v = view()) v->touchesEnded({toView(id, glPoint)});
}

void TouchDriver::cancel(int id, const Vec2& glPoint) {
    if (GLView* v = view()) v->touchesCancelled({toView(id, glPoint)});
}

void TouchDriver::tap(const Vec2& glPoint, int id) {
    begin(id, glPoint);
    end(id, glPoint);
}

void TouchDriver::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    begin(id, from);
    // With steps = 4, f is 0.25, 0.5, 0.75 and 1, so the last move already lands on `to`. With 0
    // there is no move and no division.
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move(id, from + (to - from) * f);
    }
    end(id, to);
}

}  // namespace testsupport
