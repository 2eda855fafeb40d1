/*
 * Passes the host's launch, background and foreground events on to the application object; the
 * last two do nothing when there is none.
 */
#include "engine/app/Application.h"
#include "engine/app/NativeEntry.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace host {

namespace {
bool launched = false;
}

bool launch() {
    // This must come before the lookup below, because the entry hook creates the application
    // object.
    runNativeEntryOnce();
    if (launched) {
        log("launch refused: the application has launched already");
        return false;
    }
    Application* app = Application::getInstance();
    if (!app) {
        log("launch refused: no application object");
        return false;
    }
    // Set before the application is called, so a launch from inside its callbacks is refused, and
    // one that returns false still counts.
    launched = true;
    const GLContextAttributes attributes = app->glContextAttributes();
    Director::setGLContextAttributes(attributes);
    if (GLView* view = Director::getInstance()->getGLView()) view->setContextAttributes(attributes);
    return app->didFinishLaunching();
}

bool hasLaunched() { return launched; }

void enterBackground() {
    if (Application* app = Application::getInstance()) app->didEnterBackground();
}

void enterForeground() {
    if (Application* app = Application::getInstance()) app->willEnterForeground();
}

}  // namespace host
}  // namespace engine
