// A page of the web in an embedded web view under a close button. The top bar builds one for
// every showing and lets it go after the hide; the box owns its view, so the view goes with it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class WebView;
}
class WButtonSprite;
class WSprite;

class BoxWebContent : public engine::Node {
public:
    static BoxWebContent* create();

    std::function<void()> onClose;

    // Loads `url` into the box's view; an address that is not a plain web page loads nothing.
    void setContent(const std::string& url);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    engine::WebView* getWebView() const { return webView_.get(); }

protected:
    BoxWebContent() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    engine::RefPtr<engine::WebView> webView_;
};
