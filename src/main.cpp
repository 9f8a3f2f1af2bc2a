#include "shell/scene.h"

int main()
{
    for (int tick = 0; tick < 3; ++tick)
        frameTick();
    return 0;
}
