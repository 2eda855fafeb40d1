// A list box built from the dialog frame alone: panel, title, close button, login gate,
// offline picture, spinner, load on show and a clipped list of rows, each a plain node with a
// pooled button and label. Its data comes from the preload it is given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/DialogList.h"
#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class FrameSampleBox : public engine::Node {
public:
    using Fill = std::function<void(const std::vector<std::string>& names)>;
    // Asked after the load delay of each showing; it may call the fill at once, later or never.
    using Preload = std::function<void(Fill fill)>;

    static FrameSampleBox* create(const DialogListLook& list, Preload preload);
    ~FrameSampleBox() override;

    std::function<void()> onClose;
    // Run by a row's button with the row's name.
    std::function<void(const std::string& name)> onRow;

    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    // Dropped while the box is hidden.
    void fill(const std::vector<std::string>& names);
    // Culls the rows.
    void update(float dt) override;

    const DialogList& list() const { return list_; }
    WSprite* getBackground() const { return background_; }
    WSprite* getSpinner() const { return spinner_; }
    WSprite* getOfflinePicture() const { return offline_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    const LoginGate& getLoginGate() const { return gate_; }

private:
    FrameSampleBox() = default;
    bool init(const DialogListLook& list, Preload preload);

    Preload preload_;
    DialogList list_;
    WSprite* background_ = nullptr;
    WSprite* spinner_ = nullptr;
    WSprite* offline_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    LoginGate gate_;
};
