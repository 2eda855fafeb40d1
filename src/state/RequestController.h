// The game-server client: builds request URLs, keeps them in a queue without waiting
// duplicates, sends one at a time as a GET through the engine's downloader, and routes each
// reply, on the GL thread, to the data hub by the URL as it was queued (the host may rewrite
// the URL used for the transfer). A failed transfer is routed with the body "".
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/network/Downloader.h"

class RequestController : public engine::RefCounted {
public:
    // Created on first use, retained once, never released.
    static RequestController* getInstance();

    virtual bool getEnableLoadInformation() const { return enableLoadInformation; }
    virtual void setEnableLoadInformation(bool enable) { enableLoadInformation = enable; }

    void requestInapp();
    void requestNewGame();
    void requestLeader(const int& level);
    void requestSendScore(const int& level, const std::string& id, const std::string& name, const int& score);
    void requestInformation();
    void requestPoke();
    void requestPokeMyServer(const std::string& targets, const std::string& action, const std::string& content);
    void requestLeaderboardMyFriend(const std::string& ids);
    void requestAvatar(const std::string& id);
    // Offers, promotion, progress and the end-of-batch marker; the sync indicator shows unless silent.
    void _getAllInformation(const bool& silent);

    // False when an equal URL already waits; otherwise queued and the next transfer started.
    bool _addRequest(const std::string& url);
    void _deattack();

    // Seconds; every transfer started afterwards fails after them (the downloader's time-outs).
    void setTimeouts(double connectSeconds, double totalSeconds);
    // Seconds after which a caller waiting on a reply may give up on it: both transfer
    // time-outs and a margin for the queue ahead of it.
    double getReplyTimeout() const;

    std::size_t waitingCount() const { return queue.size(); }
    bool isBusy() const { return busy; }
    // A transfer of the client is on the wire and its result has not come back yet (once it has,
    // it waits for the next frame's posted-functions phase).
    bool isAwaitingReply() const {
        return busy && downloader_ && downloader_->pendingCount() != 0 && !downloader_->hasResultWaiting();
    }

    // Test builds: drop the queue, the transfer in flight and the settings of the last run.
    static void resetForTests();

private:
    RequestController() = default;

    void onDataTaskSuccess(const engine::network::DownloadTask& task, std::vector<unsigned char>& data);
    void onTaskError(const engine::network::DownloadTask& task, int errorCode, int internalCode,
                     const std::string& errorText);
    void onFileTaskSuccess(const engine::network::DownloadTask& task);
    void dispatch(const std::string& queuedUrl, const std::string& body, bool ok);
    // The root node's poke poll (tag 5554): stopped, and re-armed for 5 s when asked.
    void stopPokePoll();
    void armPokePoll(float seconds);
    std::string ownId() const;
    // A poke request that sends nothing answers both poke slots false, as a failed reply would.
    void answerUnsentPoke();

    static constexpr double kReplyTimeoutMargin = 5;

    std::deque<std::string> queue;
    bool busy = false;
    bool enableLoadInformation = true;
    engine::RefPtr<engine::network::Downloader> downloader_;
    std::string inFlight_;  // the URL as queued
    // Progress revision recorded when each waiting or running information request was built.
    std::map<std::string, std::uint64_t> informationRevisions_;
    double connectTimeout_ = 10;
    double totalTimeout_ = 30;
};
