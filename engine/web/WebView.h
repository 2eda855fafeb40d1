// Stand-in for the platform's embedded web view (which floats above GL on a device): records what
// it was asked to show. Its draw record (kind Other, text = the URL) gives its world rectangle and
// shows whether it is visible in the scene.
#pragma once

#include <string>

#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"

namespace engine {

class WebView : public Node {
public:
    static WebView* create();
    WebView();

    // False, a log line and nothing loaded for an address that is not a plain http(s) page.
    bool loadURL(const std::string& url);
    const std::string& getURL() const { return url_; }
    void reload();
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }
    int getLoadCount() const { return loads_; }
    int getReloadCount() const { return reloads_; }

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    std::string url_;
    bool scalesPageToFit_ = false;
    int loads_ = 0;
    int reloads_ = 0;
    DrawCommand drawCommand_;
};

}  // namespace engine
