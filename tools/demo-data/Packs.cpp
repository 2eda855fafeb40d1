/*
 * Turns a plain output tree into packed ones: a full tree in which packs alternate between two
 * naming schemes, and a set of small fixture folders that each hold one arrangement of plain and
 * packed files. Both writers clear their target folder first, read the sources through the plain
 * tree's resource folder, and send the bytes through one helper that proves each pack can be
 * unpacked again. The plain tree must therefore be complete before either runs. A failed check
 * throws, which leaves the target folder partly written.
 */
#include "Packs.h"

#include <fstream>
#include <stdexcept>

#include "Codecs.h"

namespace demo {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Unpacks its own result and compares it with the input, so a codec mismatch stops the run instead
// of reaching the output. Empty input ends in the exception.
std::string pack(const std::string& plain, const std::string& key) {
    auto packed = packBytes(plain, key);
    if (!packed) throw std::runtime_error("cannot pack an empty file");
    auto back = unpackBytes(*packed, key);
    if (!back || *back != plain) throw std::runtime_error("pack does not decipher to its file");
    return *packed;
}

}  // namespace

void writePackedTree(const OutputTree& plain, const std::filesystem::path& root, const std::string& key) {
    resetFolder(root);
    OutputTree out(root);
    // Flips only when a file is packed, so copied files do not disturb the alternation: a.png,
    // b.mp3, c.png give a.png.pack, b.mp3 as it is, then the MD5 name for c.png.
    bool besideNext = true;
    for (const auto& name : plain.names()) {
        const std::string bytes = readFile(plain.resources() / name);
        if (endsWith(name, ".mp3") || endsWith(name, ".ttf") || name == "fonts-dejavu-core.copyright") {
            out.write(name, bytes);
            continue;
        }
        // The MD5 is taken of the name as listed in the tree, not of the file's contents.
        out.write(besideNext ? name + ".pack" : md5Hex(name) + ".pack", pack(bytes, key));
        besideNext = !besideNext;
    }
}

void writeFixtures(const OutputTree& plain, const std::filesystem::path& manifest, const std::filesystem::path& folder,
                   const std::string& key) {
    resetFolder(folder);
    for (const auto& line : readManifestLines(manifest)) {
        // Each line must be a file name and the MD5 of that name, separated by one space; the
        // digest is recomputed below and compared exactly.
        const auto parts = split(line, ' ');
        if (parts.size() != 2) throw std::runtime_error("fixture line: " + line);
        const std::string& name = parts[0];
        if (md5Hex(name) != parts[1]) throw std::runtime_error("MD5 name of " + name + " is not " + parts[1]);
        const std::string bytes = readFile(plain.resources() / name);
        const std::string packed = pack(bytes, key);
        const std::string md5Name = parts[1] + ".pack";
        OutputTree(folder / (name + "-plain")).write(name, bytes);
        OutputTree(folder / (name + "-pack")).write(name + ".pack", packed);
        OutputTree(folder / (name + "-md5")).write(md5Name, packed);
        OutputTree both(folder / (name + "-both"));
        both.write(name + ".pack", packed);
        // A different text under the MD5 name shows which of the two packs was read.
        both.write(md5Name, pack("read from the MD5-named pack\n", key));

        if (name != "strings.data") continue;
        // Damaged: a whole, well-framed pack whose length word claims more bytes than it holds.
        if (packWithLengthWord(bytes, key, static_cast<std::uint32_t>(bytes.size())) != packed)
            throw std::runtime_error("the damaged pack would differ from a good one in more than its length word");
        const auto damagedPack = packWithLengthWord(bytes, key, static_cast<std::uint32_t>(bytes.size() + 64));
        if (!damagedPack) throw std::runtime_error("cannot make the damaged pack");
        const std::string damaged = *damagedPack;
        if (damaged.size() != packed.size()) throw std::runtime_error("damaged pack is not framed like the good one");
        // Both broken fixtures must be refused by the unpacker here, otherwise they would not
        // exercise the failure path.
        if (unpackBytes(damaged, key)) throw std::runtime_error("damaged pack still deciphers");
        OutputTree(folder / "damaged").write(name + ".pack", damaged);
        // Truncated: cut to a length that is not a whole number of words.
        std::string truncated = packed.substr(0, packed.size() / 2 + 1);
        // Half the size plus one can still land on a multiple of four: 40 bytes give 21, which
        // stays, while 38 give 20, which drops to 19.
        if (truncated.size() % 4 == 0) truncated.pop_back();
        if (unpackBytes(truncated, key)) throw std::runtime_error("truncated pack still deciphers");
        OutputTree(folder / "truncated").write(name + ".pack", truncated);
    }
    std::string readme =
        "Fixture folders of the file layer, each a resource root holding \"Resources_encrytion/\".\n"
        "<file>-plain: the file only; <file>-pack: \"<file>.pack\" only; <file>-md5: the MD5-named pack only;\n"
        "<file>-both: both packs, the MD5-named one holding a different text; damaged: \"strings.data.pack\"\n"
        "with a broken length word; truncated: \"strings.data.pack\" cut short.\n";
    std::ofstream(folder / "README.txt", std::ios::binary) << readme;
}

}  // namespace demo
