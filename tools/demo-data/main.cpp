// demo-data: writes the game's demo data set from the manifests in assets/, and checks a
// written set against them.
//
//   demo-data generate --assets DIR --demo DIR [--packed DIR] [--fixtures DIR]
//                      --font-folder DIR --licence FILE --key-file FILE
//   demo-data check --assets DIR --demo DIR [--packed DIR] [--fixtures DIR] --font-folder DIR --key-file FILE
//   demo-data compare DIR DIR
#include <exception>
#include <iostream>
#include <map>
#include <string>

#include "Check.h"
#include "Generator.h"
#include "Util.h"

namespace {

int usage() {
    std::cerr << "usage: demo-data generate|check|compare ... (see the source header)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> args;
    std::vector<std::string> positional;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0 && i + 1 < argc) args[a.substr(2)] = argv[++i];
        else positional.push_back(a);
    }
    try {
        // The key is read from a file the build writes, so it never shows on a command line.
        std::string key;
        if (args.count("key-file")) key = demo::trim(demo::readFile(args["key-file"]));
        demo::GeneratorOptions o;
        o.assets = args["assets"];
        o.demo = args["demo"];
        o.packed = args["packed"];
        o.fixtures = args["fixtures"];
        o.fontFolder = args["font-folder"];
        o.licence = args["licence"];
        o.key = key;
        if (command == "generate") {
            if (o.assets.empty() || o.demo.empty()) return usage();
            demo::generate(o);
            return 0;
        }
        if (command == "check") {
            if (o.assets.empty() || o.demo.empty()) return usage();
            const auto problems = demo::check(o);
            for (const auto& p : problems) std::cerr << "demo-data check: " << p << "\n";
            std::cout << "demo-data check: " << (problems.empty() ? "ok" : "FAILED") << "\n";
            return problems.empty() ? 0 : 1;
        }
        if (command == "compare") {
            if (positional.size() != 2) return usage();
            const auto problems = demo::compareTrees(positional[0], positional[1]);
            for (const auto& p : problems) std::cerr << "demo-data compare: " << p << "\n";
            return problems.empty() ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "demo-data: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
