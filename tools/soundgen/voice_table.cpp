/*
 * Turns one numbered block of a text table into a recipe of style values and key points. The
 * reader walks the file line by line, hands the matching voice line to the style parser and the
 * lines after it to the key parser, and both report through a string that is empty on success. The
 * first problem ends the walk and becomes the error, prefixed with path and line number.
 */
#include "voice_table.h"

#include <fstream>
#include <sstream>

namespace {

bool within(float value, float low, float high) { return value >= low && value <= high; }

// One key point line; empty when it is fine, else what is wrong.
std::string parseKey(const std::string& line, const std::vector<VoiceKey>& keys, VoiceKey& key)
{
    std::istringstream in(line);
    std::string extra;
    if (!(in >> key.time >> key.pitch >> key.voiced >> key.breath >> key.open >> key.f1 >> key.f2 >> key.f3 >>
          key.frication) ||
        (in >> extra))
        return "a key point needs nine numbers";
    // Strictly rising, so equal times fail too: keyAt divides by the gap between neighbouring
    // keys.
    if (!keys.empty() && key.time <= keys.back().time)
        return "key point times must rise";
    if (!within(key.time, 0, 2) || !within(key.pitch, 50, 1500) || !within(key.voiced, 0, 2) ||
        !within(key.breath, 0, 2) || !within(key.open, 0, 1) || !within(key.frication, 0, 2))
        return "a time, pitch or level is out of range";
    if (!within(key.f1, 100, 5000) || !within(key.f2, 100, 5000) || !within(key.f3, 100, 5000))
        return "a formant is out of range (100 to 5000 Hz)";
    return "";
}

std::string parseStyle(std::istringstream& in, VoiceStyle& style)
{
    std::string extra;
    if (!(in >> style.openShare >> style.roughness >> style.tremorRate >> style.tremorDepth >> style.seed) ||
        (in >> extra))
        return "a voice line needs its number and five values";
    // The lower bound on openShare keeps glottalFlow from dividing by an opening time of zero.
    if (!within(style.openShare, 0.2f, 0.9f) || !within(style.roughness, 0, 1) || !within(style.tremorRate, 0, 30) ||
        !within(style.tremorDepth, 0, 0.2f))
        return "a voice value is out of range";
    return "";
}

}  // namespace

// Pass error in empty: the result is read from it, so old text would count as failure.
bool readVoice(const std::string& path, int number, VoiceRecipe& recipe, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    recipe = VoiceRecipe{};
    bool seenVoice = false, inBlock = false, found = false;
    std::string line, problem;
    for (int lineNumber = 1; std::getline(file, line) && problem.empty(); ++lineNumber) {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#')
            continue;
        int blockNumber = -1;
        if (word == "voice") {
            seenVoice = true;
            if (!(in >> blockNumber))
                problem = "a voice line needs its number";
            // The first block with this number wins; a later duplicate turns inBlock off, and its
            // key lines are skipped unchecked, like those of other voices.
            inBlock = blockNumber == number && !found;
            if (inBlock) {
                found = true;
                problem = parseStyle(in, recipe.style);
            }
        } else if (!seenVoice) {
            problem = "a key point before any voice line";
        } else if (inBlock) {
            VoiceKey key{};
            // The whole line is parsed afresh, because word has already taken the time out of in.
            problem = parseKey(line, recipe.keys, key);
            recipe.keys.push_back(key);
        }
        if (!problem.empty())
            error = path + ":" + std::to_string(lineNumber) + ": " + problem;
    }
    if (problem.empty() && (!found || recipe.keys.size() < 2))
        error = path + ": voice " + std::to_string(number) + (found ? " needs two key points or more" : " is missing");
    return error.empty();
}
