// The first screen: keeps audio off, runs the seven loading steps one band of the progress
// strip at a time, and one second after "LOADING 100%" hands the game to the home screen.
#pragma once

#include <string>

#include "toolkit/WScene.h"

class WLabel;
class WLoadding;
class WSprite;

class SplashScene : public WScene {
public:
    static constexpr int BAND_COUNT = 7;
    static constexpr int NEXT_STEP_TAG = 5;
    // Download counters above this are damage, not a run's files.
    static constexpr int MAX_DOWNLOAD_COUNTER = 10000;

    static SplashScene* scene();
    ~SplashScene() override;

    bool init() override;

    // The loader's progress callback: state 1 is done, anything else carries the percentage.
    void progress(int state, float percent);
    void startEffectByIndex(const float& percent);
    void startPlayEffectByIndex(const int& band);
    // Warm-ups: the node is made (loading what it shows) and given straight back.
    void reloadTexture(const std::string& name);
    void reloadSkeleton(const std::string& name);
    void reloadScene(engine::Node* node);

    int getLastBand() const { return lastBand; }
    WLabel* getLoadingLabel() const { return loadingLabel; }
    WLoadding* getLoader() const { return loader; }
    WSprite* getBandIcon(int band) const { return band >= 1 && band <= BAND_COUNT ? bandIcons[band - 1] : nullptr; }
    WSprite* getBandBurst(int band) const { return band >= 1 && band <= BAND_COUNT ? bandBursts[band - 1] : nullptr; }
    WSprite* getBandShadow(int band) const {
        return band >= 1 && band <= BAND_COUNT ? bandShadows[band - 1] : nullptr;
    }

private:
    SplashScene() = default;
    void buildLayout();
    void pushSteps();
    void handOver();

    void stepReadRandom();
    void stepPreloadSounds();
    void stepCleanDownloadsAndTexts();
    void stepWarmTextures();
    void stepFillPools();
    void stepWarmSkeletons();

    WLabel* loadingLabel = nullptr;
    WLoadding* loader = nullptr;
    WSprite* bandIcons[BAND_COUNT] = {};
    WSprite* bandBursts[BAND_COUNT] = {};
    WSprite* bandShadows[BAND_COUNT] = {};
    int lastBand = 0;
};
