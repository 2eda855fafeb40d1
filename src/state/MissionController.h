// The eighteen fruit-collection missions: three of rising size for each of six fruit types.
// Fruits destroyed in won levels count towards them; a mission whose count passes its target
// becomes claimable, is announced once, and pays beans when claimed.
#pragma once

#include <string>
#include <vector>

#include "state/StructHelp.h"
#include "state/StructMissionType.h"

class MissionController {
public:
    static MissionController* getInstance();

    // Copy of the mission table (level 1 rows of every fruit type first, then 2, then 3).
    std::vector<StructHelp> getNowMission() const { return missions; }
    int getStatusFruit(const int& id) const;
    bool isComplete(const int& id) const;
    int getEatedFruit(const int& id) const;
    int _getBeanById(const int& id) const;
    // Target x 3 of the mission; 0 for level 0 or when there is none.
    int maxCounter(const int& fruitType, const int& level) const;
    // Counts `count` destroyed fruits of a type at a fruit level after a won level.
    void addTypePea(const int& fruitType, const int& level, const int& count);
    // Claims a claimable mission: its reward, or 0 when it is not claimable.
    int completeMission(const int& id);

    // Stored form "count|notified|status"; anything but three parts reads as zeros.
    static StructMissionType parseProgress(const std::string& text, int fruitType, int level);
    static std::string formatProgress(const StructMissionType& record);

    // Test builds rebuild the singleton over the same store ("restart").
    static void resetInstanceForTests();

private:
    MissionController();
    void init();
    StructMissionType* findProgress(int fruitType, int level);
    const StructMissionType* findProgress(int fruitType, int level) const;
    void store(const StructMissionType& record) const;

    std::vector<StructHelp> missions;
    std::vector<StructMissionType> progress;
};
