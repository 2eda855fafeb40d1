// One poke received through the game server.
#pragma once

#include <string>

struct StructPokeMyServer {
    std::string id;          // sender's social id
    std::string name;
    std::string pokedTime;
};
