// Sound generator: `soundgen make bgm|se N FILE` and
// `soundgen make voice N FILE VOICE_TABLE` write one sound;
// `soundgen check FILE...` prints each file's length, peak, loudness, its
// level above 4 kHz, above 8 kHz and in the band's top fifth, the step
// across a music loop's seam and, for voices, the pitch contour.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "sounds.h"
#include "voice_table.h"
#include "wavfile.h"

static int make(const std::string& folder, int number, const std::string& path, const std::string& voiceTable)
{
    Channels channels;
    VoiceRecipe recipe;
    std::string error;
    if (folder == "bgm")
        channels = makeMusic(number);
    else if (folder == "se")
        channels = {makeEffect(number)};
    else if (folder == "voice" && readVoice(voiceTable, number, recipe, error))
        channels = {makeVoice(recipe)};
    else if (folder == "voice") {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    } else {
        std::fprintf(stderr, "soundgen: unknown folder %s\n", folder.c_str());
        return 1;
    }
    if (!writeWave(path, channels)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "make") == 0)
        return make(argv[2], std::atoi(argv[3]), argv[4], argc == 6 ? argv[5] : "");
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0)
        return checkFiles(argc - 2, argv + 2);
    std::fprintf(stderr,
                 "usage: soundgen make bgm|se N FILE\n       soundgen make voice N FILE VOICE_TABLE\n"
                 "       soundgen check FILE...\n");
    return 2;
}
