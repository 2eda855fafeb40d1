// Rewarded videos: the game's three video kinds, their host ids, the rewards paid when the host
// reports a finished video, and the screens told when a video becomes available.
#pragma once

#include <functional>
#include <string>

enum VideoType : int {
    VIDEO_GOLD = 0,
    VIDEO_BEAN = 1,
    VIDEO_HEALTH = 2,
};

class VideoController {
public:
    static VideoController* getInstance();

    // The host's id of a video kind: "2", "1", "3"; "" for an unknown kind.
    static std::string hostVideoId(const VideoType& type);

    void preloadVideo(const VideoType& type);
    bool isCanPlayVideo(const VideoType& type);
    void playVideo(const VideoType& type);
    // A video was watched to the end: pay its reward.
    void playComplete(const VideoType& type, const int& amount);
    // A video of that kind is ready to play.
    void setVideoStatus(const VideoType& type, const int& status);

    std::function<void(const bool&)> beanVideoListener;
    std::function<void(const bool&)> healthVideoListener;
    std::function<void(const bool&)> goldVideoListener;

    // Test builds rebuild the singleton ("restart").
    static void resetInstanceForTests();

private:
    VideoController() = default;
};
