// The single owner of the player's progress and of the level records. Every value is loaded
// from the settings store at construction and written back the moment it changes.
// The player half and the level records live in DatabaseController.cpp and
// DatabaseControllerLevels.cpp; the server and host data hub adds its own file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "state/ItemType.h"
#include "state/StructBuyItemBooster.h"
#include "state/StructFriendFacebook.h"
#include "state/StructInformationGamePlay.h"
#include "state/StructPokeMyServer.h"

namespace engine {
class TmxMap;
}

class DatabaseController {
public:
    // Created on first use: loads the stored progress, then reads both level files. The file
    // layer's search path and resource key must be set before.
    static DatabaseController* getInstance();
    virtual ~DatabaseController();

    // Run-time fields (nothing here is stored).
    virtual int getPlayTarget() const { return playTarget; }
    virtual int getLastTarget() const { return lastTarget; }
    virtual std::string getFacebookId() const { return facebookId; }
    virtual std::string getFacebookName() const { return facebookName; }
    virtual double getLastIdFacebookPoke() const { return lastIdFacebookPoke; }
    virtual void setLastIdFacebookPoke(double value) { lastIdFacebookPoke = value; }
    virtual int getValuePokeMe() const { return valuePokeMe; }
    virtual void setValuePokeMe(int value) { valuePokeMe = value; }
    virtual bool getHelping() const { return helping; }
    virtual void setHelping(bool value) { helping = value; }
    virtual int getInviteFriendLeft() const { return inviteFriendLeft; }
    virtual int getTutorialTarget() const { return tutorialTarget; }
    virtual void setTutorialTarget(int value) { tutorialTarget = value; }
    virtual bool getLoading() const { return loading; }
    virtual void setLoading(bool value) { loading = value; }
    virtual bool getNexting() const { return nexting; }
    virtual void setNexting(bool value) { nexting = value; }
    virtual bool getEnableAdmob() const { return enableAdmob; }
    virtual int getThemeBackgroundID() const { return themeBackgroundID; }

    // Levels and stars.
    int getNowTarget() const { return nowTarget3 / 3; }
    void setNowTarget(const int& level, const bool& force);
    void setPlayTarget(const int& level);
    void setLastTarget(const int& level);
    int getStar(const int& level) const;
    // The bean reward of raising a level's stars; 0 when nothing changes.
    int setStar(const int& level, const int& stars);
    std::string getAllStar() const;
    // Hands a server star text to the root node, which applies it with applyStarDigits.
    void setListStar(const std::string& digits);
    // Character i of '0'..'3' gives level i + 1 that many stars; other characters are skipped.
    void applyStarDigits(const std::string& digits);

    // Currencies.
    int getNowMoneyFree() const { return moneyFree3 / 3; }
    int getNowMoneyPurchase() const { return moneyPurchase3 / 3; }
    bool addMoneyFree(const int& amount);
    bool addMoneyPurchase(const int& amount);
    void setMoney(const int& bean, const int& gold);

    // Lives.
    int getNowHeath() const { return nowHeath; }
    // Recomputes the lives; the text is the time to the next life.
    std::string getTimeCountDown();
    bool subHeath();
    void addHeath();
    void buySuccessFullHealth();

    // Items.
    int getItemValue(const ItemType& type) const;
    bool addItemValue(const ItemType& type, const int& amount);
    std::vector<StructBuyItemBooster> getBoosterItemByItemType(const ItemType& type) const;

    // Poke credits.
    int getPokeTurn() const { return pokeTurn; }
    void setPokeTurn(const int& value, const int& mode);
    bool subPokeTurn(const int& amount);
    void addPokeTurn(const int& amount);

    // Themes.
    int getThemeBackgroundStatus(const int& id) const;
    void setThemeBackgroundStatus(const int& id, const int& status);
    void setThemeBackgroundCurrent(const int& id);

    // Social.
    void setFacebookId(const std::string& id);
    void setFacebookName(const std::string& name);
    // True when the player has a social id ("" and "UNKNOW" are none).
    bool hasSocialId() const;
    std::vector<StructFriendFacebook> getMyFriend() const { return myFriends; }
    void setListFriendLeaderboard(const std::vector<StructFriendFacebook>& friends);
    void eraseInviteFriend(const std::string& id);
    std::vector<StructPokeMyServer>& getPokesReceived() { return pokesReceived; }

    void setEnableAdmob(const bool& enable);

    // Level records (index = level - 1); a default record outside the list.
    void preloadMap();
    StructInformationGamePlay getInformationMap(const int& index) const;
    StructInformationGamePlay getTutorialMap(const int& index) const;
    engine::TmxMap* getInforGame() const { return inforGame; }
    engine::TmxMap* getTutorialGame() const { return tutorialGame; }

    // Test builds rebuild the singleton over the same store ("restart").
    static void resetInstanceForTests();

private:
    DatabaseController();
    void loadPlayer();
    void storeMoney();
    void clearStarsFrom(int level);

    std::vector<StructInformationGamePlay> levelRecords;
    std::vector<StructInformationGamePlay> tutorialRecords;
    std::vector<StructPokeMyServer> pokesReceived;
    int playTarget = 1;
    int lastTarget = 1;
    std::string facebookId = "UNKNOW";
    std::string facebookName = "UNKNOW";
    double lastIdFacebookPoke = -1;
    int valuePokeMe = -1;
    bool helping = false;
    int inviteFriendLeft = 15;
    int tutorialTarget = 1;
    bool loading = true;
    bool nexting = false;
    bool enableAdmob = true;
    int themeBackgroundID = 1;

    // --- data hub fields (server and host lists, listeners, request flags) ---
    // The invitable friends from the host; the hub fills it, invitations remove from it.
    std::vector<StructFriendFacebook> friendInvites;
    // --- end of data hub fields ---

    std::map<int, int> stars;
    std::map<int, int> items;
    int nowTarget3 = 3;
    int nowHeath = 5;
    int pokeTurn = 0;
    double timeHeath = 0;
    double timeInviteFriend = 0;
    int moneyFree3 = 3000;
    int moneyPurchase3 = 60;
    std::vector<StructBuyItemBooster> boosterItems;
    std::vector<StructFriendFacebook> myFriends;
    engine::TmxMap* inforGame = nullptr;
    engine::TmxMap* tutorialGame = nullptr;
    bool clearMailsOnNext = false;
    bool pokeToastArmed = false;
};
