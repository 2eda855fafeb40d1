/*
 * Keeps a pointer to the current application object and records the addresses that pass the URL
 * check.
 */
#include "engine/app/Application.h"

#include "engine/base/Log.h"
#include "engine/web/UrlCheck.h"

namespace engine {

namespace {
Application* instance = nullptr;
}

Application::Application() { instance = this; }

Application::~Application() {
    // A newer object may have replaced this one, and its registration must survive.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

bool Application::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log("refused to open address: %s", url.c_str());
        return false;
    }
    opened_.push_back(url);
    return true;
}

}  // namespace engine
